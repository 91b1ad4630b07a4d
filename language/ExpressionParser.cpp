#include "language/ExpressionParser.h"

#include <cfloat>
#include <vector>

#include "language/ExprNodes.h"
#include "language/ParseContext.h"
#include "language/Segment.h"
#include "language/SegmentKeywords.h"
#include "language/SourceReader.h"

namespace tavrel {

namespace {

using namespace segment_words;

float toFloat(double x) {
    if (x > FLT_MAX) return FLT_MAX;
    if (x < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(x);
}

std::unique_ptr<BinaryNode> makeOperator(int16_t op) {
    switch (op) {
        case OP_GREATER: return std::make_unique<GreaterNode>();
        case OP_LESS: return std::make_unique<LessNode>();
        case OP_EQUAL: return std::make_unique<EqualNode>();
        case OP_NOT_EQUAL: return std::make_unique<NotEqualNode>();
        case OP_GREATER_EQUAL: return std::make_unique<GreaterEqualNode>();
        case OP_LESS_EQUAL: return std::make_unique<LessEqualNode>();
        case OP_PLUS: return std::make_unique<AddNode>();
        case OP_MINUS: return std::make_unique<SubtractNode>();
        case OP_TIMES: return std::make_unique<MultiplyNode>();
        case OP_DIVIDE: return std::make_unique<DivideNode>();
        case OP_AND:
        case OP_AND_SIGN: return std::make_unique<AndNode>();
        case OP_OR:
        case OP_OR_SIGN: return std::make_unique<OrNode>();
        default: return nullptr;  // IS
    }
}

// The tree of one nesting level while it is built: root is the whole tree so
// far, current the node the next operand attaches to.
struct Level {
    std::unique_ptr<ExprNode> root;
    ExprNode* current = nullptr;

    // An operator or negation still waiting for its operand.
    bool awaitsOperand() const {
        if (current == nullptr) return false;
        if (current->kind() == ExprNode::NEGATE) return !static_cast<NegateNode*>(current)->hasChild();
        return !current->isOperand() && !static_cast<BinaryNode*>(current)->hasRight();
    }

    // A second operand in a row is dropped.
    void attach(std::unique_ptr<ExprNode> operand) {
        if (current == nullptr) {
            root = std::move(operand);
            current = root.get();
        } else if (awaitsOperand()) {
            if (current->kind() == ExprNode::NEGATE) {
                static_cast<NegateNode*>(current)->setChild(std::move(operand));
            } else {
                static_cast<BinaryNode*>(current)->setRight(std::move(operand));
            }
        }
    }

    void attachOperator(std::unique_ptr<BinaryNode> node) {
        BinaryNode* added = node.get();
        if (root->isOperand() || node->precedence() <= root->precedence()) {
            node->setLeft(std::move(root));
            root = std::move(node);
        } else {
            auto* top = static_cast<BinaryNode*>(root.get());
            node->setLeft(top->takeRight());
            top->setRight(std::move(node));
        }
        current = added;
    }
};

// Levels are kept on an explicit stack, one per open parenthesis, so that
// nesting depth is bounded only by memory.
class ExpressionParser {
public:
    explicit ExpressionParser(ParseContext& context) : context_(context) {}

    std::unique_ptr<ExprNode> parse() {
        if (context_.reader.lastDelimiter() == ';') {
            fail("Syntax Error");  // nothing before the end of the statement
            return nullptr;
        }
        levels_.emplace_back();
        while (!finished_) readToken();
        std::unique_ptr<ExprNode> tree = std::move(levels_.front().root);
        if (tree == nullptr && !failed_) fail("Syntax Error");
        return failed_ ? nullptr : std::move(tree);
    }

private:
    // token := operator | operand, up to the end of the expression.
    void readToken() {
        SourceReader& reader = context_.reader;
        if (!reader.Get_token()) {
            // The file ended inside the expression.
            end();
            if (!failed_) fail("Syntax Error");
            return;
        }
        const bool last = reader.lastDelimiter() == ';';
        if (reader.tokenLength() == 0) {
            // An empty token may only end the expression.
            if (!last) fail("Syntax Error");
        } else {
            int16_t op = -1;
            if (reader.Get_item(op, KeywordList(OPERATORS), OPERATOR_COUNT, 0, false)) {
                handleOperator(op, last);
            } else {
                handleOperand();
            }
        }
        if (last && !finished_) end();
    }

    Level& level() { return levels_.back(); }
    int64_t depth() const { return static_cast<int64_t>(levels_.size()) - 1; }

    void handleOperator(int16_t op, bool last) {
        if (op == OP_OPEN) {
            openGroup(last);
            return;
        }
        if (op == OP_CLOSE) {
            closeGroup(last);
            return;
        }
        Level& current = level();
        if (current.current == nullptr) {
            if (op == OP_MINUS) {
                current.root = std::make_unique<NegateNode>();
                current.current = current.root.get();
            } else if (op != OP_PLUS) {
                fail("Syntax Error");
            }
            return;
        }
        std::unique_ptr<BinaryNode> node = makeOperator(op);
        if (node == nullptr || current.awaitsOperand()) {
            fail("Syntax Error");
            return;
        }
        current.attachOperator(std::move(node));
    }

    void openGroup(bool last) {
        levels_.emplace_back();
        if (last) end();  // the "(" itself ended the expression
    }

    // ")" ends the innermost group, which becomes an operand of the level
    // around it; with ";" it also ends the whole expression.
    void closeGroup(bool last) {
        if (depth() == 0) {
            fail("Unmatched right parenthesis");
            finished_ = true;
            return;
        }
        checkComplete(level());
        std::unique_ptr<ExprNode> inner = std::move(level().root);
        levels_.pop_back();
        if (inner == nullptr) {
            fail("Syntax Error");  // "( )"
        } else {
            level().attach(std::make_unique<GroupNode>(std::move(inner)));
        }
        if (last) {
            // The ";" ends the whole expression, groups still open included.
            finished_ = true;
            if (depth() > 0) fail("Found unmatched left parenthesis");
        }
    }

    void handleOperand() {
        SourceReader& reader = context_.reader;
        int16_t word = -1;
        if (reader.Get_item(word, KeywordList(CONNECTIVES), CONNECTIVE_COUNT, 0, false)) {
            if (word == CONN_THEN) {
                end();
                return;
            }
            if (word == CONN_OF) {
                fail("Syntax Error");
                return;
            }
        }
        Segment& segment = context_.segment;
        const int16_t v = segment.findVariable(reader.foldedToken());
        if (v >= 0) {
            VariableRecord& record = segment.variable(v);
            record.referenced = true;
            level().attach(std::make_unique<VariableNode>(record.value.get(), v, &segment.variableNameAt(v)));
            return;
        }
        if (SystemVariable* system = segment.systemVariables().find(reader.foldedToken())) {
            level().attach(std::make_unique<SystemVariableNode>(system));
            return;
        }
        // Stored files may rely on a stray word reading as 0.0: keep it, but say so.
        if (!reader.tokenIsNumber()) context_.warning("Not a name or a number, read as 0");
        double number = 0.0;
        reader.Get_double(number, 0, false);
        level().attach(std::make_unique<ConstantNode>(toFloat(number)));
    }

    // The expression ends here: by ";", THEN or the end of the file.
    void end() {
        finished_ = true;
        checkComplete(level());
        if (depth() > 0) fail("Found unmatched left parenthesis");
    }

    // An operator left without its operand is an error; a zero stands in so
    // that the tree stays whole.
    void checkComplete(Level& current) {
        if (!current.awaitsOperand()) return;
        fail("Syntax Error");
        current.attach(std::make_unique<ConstantNode>(0.0f));
    }

    void fail(const char* message) {
        context_.error(message);
        failed_ = true;
    }

    ParseContext& context_;
    std::vector<Level> levels_;  // the outermost expression first
    bool finished_ = false;
    bool failed_ = false;  // an error of this expression was shown
};

}  // namespace

std::unique_ptr<ExprNode> parseExpression(ParseContext& context) {
    return ExpressionParser(context).parse();
}

}  // namespace tavrel
