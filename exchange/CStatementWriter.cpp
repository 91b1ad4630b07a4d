/*
 * Translates procedural statements and expressions into C text that reads and writes the state's
 * codes. Expressions become double arithmetic over decoded variables, constants and system values.
 * Assignments pass through the assign helper into the variable's write slot, and IF statements
 * nest as C blocks. Both walks keep their place on an InlineStack, not on the call stack. The
 * first failure stores error_ and returns false, leaving the output partly written.
 */
#include "exchange/CStatementWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ScaledValue.h"
#include "language/ExprNodes.h"
#include "language/InlineStack.h"
#include "language/Segment.h"
#include "language/Statements.h"
#include "language/SystemVariables.h"

namespace tavrel {

namespace {

// Frames kept inline by the walks; deeper trees spill to the heap.
constexpr std::size_t INLINE_FRAMES = 32;
// Nested IFs deeper than this keep the indentation of this level, so the
// text of a deep nest grows with its depth, not with its square.
constexpr int MAX_INDENT_LEVELS = 16;
// Spaces per nesting level.
constexpr int INDENT_STEP = 4;

// The C around a node's operands: before the first, between the two, after
// the last. Every compound is wrapped in parentheses of its own, so a group
// of the language adds none.
struct CForm {
    const char* before;
    const char* between;
    const char* after;
};

// Comparisons and logic yield 1.0 or 0.0 so results stay doubles. AND and OR treat any nonzero
// operand as true, and division goes through the divide helper. A kind without a form returns
// false.
bool formOf(int16_t kind, CForm& form) {
    switch (kind) {
        case ExprNode::GROUP: form = {"", "", ""}; return true;
        case ExprNode::NEGATE: form = {"(-", "", ")"}; return true;
        case ExprNode::ADD: form = {"(", " + ", ")"}; return true;
        case ExprNode::SUBTRACT: form = {"(", " - ", ")"}; return true;
        case ExprNode::MULTIPLY: form = {"(", " * ", ")"}; return true;
        case ExprNode::DIVIDE: form = {"divide(", ", ", ")"}; return true;
        case ExprNode::GREATER: form = {"(", " > ", " ? 1.0 : 0.0)"}; return true;
        case ExprNode::LESS: form = {"(", " < ", " ? 1.0 : 0.0)"}; return true;
        case ExprNode::EQUAL: form = {"(", " == ", " ? 1.0 : 0.0)"}; return true;
        case ExprNode::NOT_EQUAL: form = {"(", " != ", " ? 1.0 : 0.0)"}; return true;
        case ExprNode::GREATER_EQUAL: form = {"(", " >= ", " ? 1.0 : 0.0)"}; return true;
        case ExprNode::LESS_EQUAL: form = {"(", " <= ", " ? 1.0 : 0.0)"}; return true;
        case ExprNode::AND: form = {"(", " != 0.0 && ", " != 0.0 ? 1.0 : 0.0)"}; return true;
        case ExprNode::OR: form = {"(", " != 0.0 || ", " != 0.0 ? 1.0 : 0.0)"}; return true;
        default: return false;
    }
}

const char* missingOperand(int16_t kind) {
    if (kind == ExprNode::GROUP) return "an empty group";
    if (kind == ExprNode::NEGATE) return "a negation without operand";
    return "an operator without operands";
}

// For example depth 20 is held at 16 levels, giving 64 spaces.
std::string padding(int depth) {
    return std::string(static_cast<std::size_t>(INDENT_STEP * std::min(depth, MAX_INDENT_LEVELS)), ' ');
}

}  // namespace

CStatementWriter::CStatementWriter(const Segment& segment, std::vector<int> readSlot, std::vector<int> writeSlot)
    : segment_(segment), readSlot_(std::move(readSlot)), writeSlot_(std::move(writeSlot)) {}

bool CStatementWriter::fail(std::string message) {
    error_ = std::move(message);
    return false;
}

// %a prints the double's exact bits in hexadecimal, so the C constant reproduces the value bit for
// bit; 40 characters hold any double in this form.
std::string CStatementWriter::doubleLiteral(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

// A float widens to double exactly, so the printed value with an f suffix is the same float.
std::string CStatementWriter::floatLiteral(float x) { return doubleLiteral(x) + "f"; }

// A variable reads its read slot, the input side of an INOUT, decoded with its own range. A
// constant must be finite. Any other leaf is looked up by name among the system variables, and its
// index selects s->system[i], so that order must match the header's DELTA_TIME, CLOCK, TIME, DATE.
bool CStatementWriter::leaf(const ExprNode& node, std::string& out) {
    if (node.kind() == ExprNode::VARIABLE) {
        const int v = static_cast<const VariableNode&>(node).index();
        if (v < 0 || v >= segment_.variableCount()) return fail("a variable reference out of range");
        const ScaledValue& value = *segment_.variable(v).value;
        out += "(double)decode_value(s->code[" + std::to_string(readSlot_[v]) + "], " + floatLiteral(value.minimum()) +
               ", " + floatLiteral(value.maximum()) + ")";
        return true;
    }
    if (const auto* constant = dynamic_cast<const ConstantNode*>(&node)) {
        if (!std::isfinite(constant->number())) return fail("a constant that is not a finite number");
        // In parentheses when negative: "-" before "-0x1p+0" would read as "--".
        const std::string literal = doubleLiteral(constant->number());
        out += literal.front() == '-' ? "(" + literal + ")" : literal;
        return true;
    }
    const std::string_view name = node.name();
    for (int i = 0; i < SystemVariables::COUNT; ++i) {
        if (SystemVariables()[static_cast<SystemVariables::Index>(i)].name == name) {
            out += "(double)s->system[" + std::to_string(i) + "]";
            return true;
        }
    }
    return fail("an unknown system variable");
}

// Depth first, keeping the place on an explicit stack: a node's opening text
// when it is entered, the text between its operands after the first, its
// closing text when both are done.
bool CStatementWriter::expression(const ExprNode& root, std::string& out) {
    // Each frame holds the node, its form and the operand to visit next. For a + (-b): the ADD
    // node emits "(", then a, then " + ". NEGATE emits "(-", then b, then ")" as it has no second
    // operand. ADD then closes with ")", giving "(a + (-b))".
    struct Frame {
        const ExprNode* node;
        CForm form;
        int nextChild;
    };
    InlineStack<Frame, INLINE_FRAMES> stack;
    const ExprNode* entering = &root;
    for (;;) {
        if (entering != nullptr) {
            const ExprNode& node = *entering;
            entering = nullptr;
            if (node.kind() == ExprNode::CONSTANT || node.kind() == ExprNode::VARIABLE) {
                if (!leaf(node, out)) return false;
            } else {
                CForm form{};
                if (!formOf(node.kind(), form)) return fail("an operator of unknown kind " + std::to_string(node.kind()));
                const bool binary = node.kind() != ExprNode::GROUP && node.kind() != ExprNode::NEGATE;
                // Operands are checked before any text of the node is written.
                if (node.child(0) == nullptr || (binary && node.child(1) == nullptr)) {
                    return fail(missingOperand(node.kind()));
                }
                out += form.before;
                stack.push({&node, form, 1});
                entering = node.child(0);
                continue;
            }
        }
        if (stack.empty()) return true;
        Frame& frame = stack.top();
        // A unary node has no second child, so it closes right after its first.
        if (frame.nextChild == 1 && frame.node->child(1) != nullptr) {
            out += frame.form.between;
            frame.nextChild = 2;
            entering = frame.node->child(1);
        } else {
            out += frame.form.after;
            stack.pop();
        }
    }
}

// The expression is computed in double, then assign clamps it to the target's range and encodes it
// into the variable's write slot.
bool CStatementWriter::assignment(const AssignStatement& assign, const std::string& pad, std::string& out) {
    const int v = assign.variableIndex();
    if (v < 0 || v >= segment_.variableCount() || assign.target() == nullptr) return fail("an assignment to no variable");
    const ScaledValue& target = *assign.target();
    out += pad + "assign(&s->code[" + std::to_string(writeSlot_[v]) + "], ";
    if (!expression(assign.expression(), out)) return false;
    out += ", " + floatLiteral(target.minimum()) + ", " + floatLiteral(target.maximum()) + ");\n";
    return true;
}

// Nested IFs are walked with an explicit stack of open lists: a list that
// ends closes the IF it belongs to, or opens that IF's ELSE list.
bool CStatementWriter::statements(const StatementList& list, int indent, std::string& out) {
    // depth counts open IFs and sets the padding of new lines. An IF's closing brace uses depth -
    // 1, the level of its own "if" line. When the then list ends and an ELSE list exists, that
    // list is pushed with the same owner and depth, and the IF closes only when it ends.
    struct Cursor {
        const StatementList* list;
        std::size_t next;
        const IfStatement* owner;  // the IF whose list this is; null for the section
        bool inElse;
    };
    const std::string base(static_cast<std::size_t>(indent), ' ');
    InlineStack<Cursor, INLINE_FRAMES> stack;
    stack.push({&list, 0, nullptr, false});
    int depth = 0;  // open IFs
    while (!stack.empty()) {
        Cursor& cursor = stack.top();
        if (cursor.next == cursor.list->size()) {
            const IfStatement* owner = cursor.owner;
            const bool inElse = cursor.inElse;
            stack.pop();
            if (owner == nullptr) continue;
            const std::string pad = base + padding(depth - 1);
            if (!inElse && !owner->elseList().empty()) {
                out += pad + "} else {\n";
                stack.push({&owner->elseList(), 0, owner, true});
            } else {
                out += pad + "}\n";
                --depth;
            }
            continue;
        }
        const Statement& statement = (*cursor.list)[cursor.next++];
        const std::string pad = base + padding(depth);
        if (statement.kind() == Statement::ASSIGN) {
            if (!assignment(static_cast<const AssignStatement&>(statement), pad, out)) return false;
        } else if (statement.kind() == Statement::IF) {
            const auto& branch = static_cast<const IfStatement&>(statement);
            out += pad + "if (";
            if (!expression(branch.condition(), out)) return false;
            out += " != 0.0) {\n";
            stack.push({&branch.thenList(), 0, &branch, false});
            ++depth;
        } else {
            // Only assignments and IFs can be translated; any other kind fails.
            return fail("a statement of kind " + std::to_string(statement.kind()) + " inside a section");
        }
    }
    return true;
}

}  // namespace tavrel
