/*
 * Walks statement lists whose IF statements hold further lists, using an explicit stack instead of
 * recursion. An IF, found by its kind, never runs, copies, binds or frees its own lists here. run
 * pushes the list its condition chooses, clone and bindTargets push both lists, and release moves
 * their statements into the list being emptied.
 */
#include "language/StatementList.h"

#include "language/InlineStack.h"
#include "language/Statements.h"

namespace tavrel {

namespace {

constexpr std::size_t INLINE_LEVELS = 16;

const IfStatement* asIf(const Statement& statement) {
    return statement.kind() == Statement::IF ? static_cast<const IfStatement*>(&statement) : nullptr;
}

}  // namespace

StatementList& StatementList::operator=(StatementList&& other) noexcept {
    if (&other != this) {
        release();
        statements_ = std::move(other.statements_);
    }
    return *this;
}

StatementList::~StatementList() { release(); }

// The lists of an IF are emptied into this one before the IF is freed, so
// freeing never recurses.
void StatementList::release() {
    while (!statements_.empty()) {
        // The IF's lists are emptied before last goes out of scope, so its destructor finds them
        // empty and never descends. E.g. [A, IF{B, IF2{C}}] frees IF, then IF2, then C, B, A.
        std::unique_ptr<Statement> last = std::move(statements_.back());
        statements_.pop_back();
        if (last->kind() != Statement::IF) continue;
        auto& branch = static_cast<IfStatement&>(*last);
        for (StatementList* nested : {&branch.thenList(), &branch.elseList()}) {
            for (auto& statement : nested->statements_) statements_.push_back(std::move(statement));
            nested->statements_.clear();
        }
    }
}

void StatementList::run() const {
    struct Cursor {
        const StatementList* list;
        std::size_t next;
    };
    InlineStack<Cursor, INLINE_LEVELS> stack;
    stack.push({this, 0});
    while (!stack.empty()) {
        Cursor& cursor = stack.top();
        // A finished list is popped, and the enclosing list resumes at the statement after its IF.
        if (cursor.next == cursor.list->statements_.size()) {
            stack.pop();
            continue;
        }
        // next is advanced before any push, so the cursor reference is not used after the stack
        // changes.
        Statement& statement = *cursor.list->statements_[cursor.next++];
        if (const IfStatement* branch = asIf(statement)) {
            // chosenList evaluates the condition once; pushing the chosen list instead of calling
            // execute keeps running free of recursion.
            stack.push({&branch->chosenList(), 0});
        } else {
            statement.execute();
        }
    }
}

StatementList StatementList::clone(CloneRegistry& registry) const {
    struct Pair {
        const StatementList* from;
        StatementList* to;
    };
    StatementList copy;
    InlineStack<Pair, INLINE_LEVELS> stack;
    stack.push({this, &copy});
    while (!stack.empty()) {
        // Copied before the pop, since the pair is still needed after its stack entry is gone.
        const Pair pair = stack.top();
        stack.pop();
        pair.to->statements_.reserve(pair.from->statements_.size());
        for (const auto& statement : pair.from->statements_) {
            if (const IfStatement* branch = asIf(*statement)) {
                // The twin starts with empty lists whose pairs are filled later; their addresses
                // survive the move into the parent's vector, because only the owning pointer
                // moves.
                auto twin = std::make_unique<IfStatement>(branch->condition().clone(registry));
                stack.push({&branch->thenList(), &twin->thenList()});
                stack.push({&branch->elseList(), &twin->elseList()});
                pair.to->append(std::move(twin));
            } else {
                pair.to->append(statement->clone(registry));
            }
        }
    }
    return copy;
}

void StatementList::bindTargets(std::span<ScaledValue* const> targets) const {
    InlineStack<const StatementList*, INLINE_LEVELS> stack;
    stack.push(this);
    while (!stack.empty()) {
        const StatementList* list = stack.top();
        stack.pop();
        for (const auto& statement : list->statements_) {
            if (const IfStatement* branch = asIf(*statement)) {
                stack.push(&branch->thenList());
                stack.push(&branch->elseList());
            } else {
                // Only non-IF statements bind here, so the recursive IfStatement::bindTargets is
                // never reached from this walk.
                statement->bindTargets(targets);
            }
        }
    }
}

}  // namespace tavrel
