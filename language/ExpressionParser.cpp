#include "language/ExpressionParser.h"

#include <cfloat>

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

class ExpressionParser {
public:
    ExpressionParser(ParseContext& context, int16_t& depth) : context_(context), depth_(depth) {}

    std::unique_ptr<ExprNode> parse() {
        if (context_.reader.lastDelimiter() == ';') {
            fail("Syntax Error");  // nothing before the end of the statement
            return nullptr;
        }
        std::unique_ptr<ExprNode> tree = parseLevel();
        if (tree == nullptr && !failed_) fail("Syntax Error");
        return failed_ ? nullptr : std::move(tree);
    }

private:
    // level := { token } up to the end of the expression or the ")" closing it.
    std::unique_ptr<ExprNode> parseLevel(bool* closedByParen = nullptr) {
        Level level;
        while (!finished_) {
            SourceReader& reader = context_.reader;
            if (!reader.Get_token()) {
                end(level);
                break;
            }
            const bool last = reader.lastDelimiter() == ';';
            bool closed = false;
            if (reader.tokenLength() > 0) {
                int16_t op = -1;
                if (reader.Get_item(op, KeywordList(OPERATORS), OPERATOR_COUNT, 0, false)) {
                    closed = handleOperator(level, op, last);
                } else {
                    handleOperand(level);
                }
            }
            if (last && !finished_) end(level);
            if (closed) {
                if (closedByParen != nullptr) *closedByParen = true;
                break;
            }
        }
        return std::move(level.root);
    }

    // True when the token closed this level.
    bool handleOperator(Level& level, int16_t op, bool last) {
        if (op == OP_OPEN) {
            openGroup(level, last);
            return false;
        }
        if (op == OP_CLOSE) {
            --depth_;
            if (depth_ < 0) {
                fail("Unmatched right parenthesis");
                finished_ = true;
                return true;
            }
            checkComplete(level);
            if (last) {
                // The ";" ends the whole expression, groups still open included.
                finished_ = true;
                if (depth_ > 0) fail("Found unmatched left parenthesis");
            }
            return true;
        }
        if (level.current == nullptr) {
            if (op == OP_MINUS) {
                level.root = std::make_unique<NegateNode>();
                level.current = level.root.get();
            } else if (op != OP_PLUS) {
                fail("Syntax Error");
            }
            return false;
        }
        std::unique_ptr<BinaryNode> node = makeOperator(op);
        if (node == nullptr || level.awaitsOperand()) {
            fail("Syntax Error");
            return false;
        }
        level.attachOperator(std::move(node));
        return false;
    }

    void openGroup(Level& level, bool last) {
        if (depth_ >= ParseContext::MAX_NESTING) {
            fail("Nesting too deep");
            finished_ = true;
            return;
        }
        ++depth_;
        if (last) return;  // the "(" itself ended the expression
        bool closed = false;
        std::unique_ptr<ExprNode> inner = parseLevel(&closed);
        if (inner == nullptr) {
            if (closed && depth_ >= 0) fail("Syntax Error");  // "( )"
            return;
        }
        level.attach(std::make_unique<GroupNode>(std::move(inner)));
    }

    void handleOperand(Level& level) {
        SourceReader& reader = context_.reader;
        int16_t word = -1;
        if (reader.Get_item(word, KeywordList(CONNECTIVES), CONNECTIVE_COUNT, 0, false)) {
            if (word == CONN_THEN) {
                end(level);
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
            level.attach(std::make_unique<VariableNode>(record.value.get(), v, &segment.variableNameAt(v)));
            return;
        }
        if (SystemVariable* system = segment.systemVariables().find(reader.foldedToken())) {
            level.attach(std::make_unique<SystemVariableNode>(system));
            return;
        }
        double number = 0.0;
        reader.Get_double(number, 0, false);
        level.attach(std::make_unique<ConstantNode>(toFloat(number)));
    }

    // The expression ends here: by ";", THEN or the end of the file.
    void end(Level& level) {
        finished_ = true;
        checkComplete(level);
        if (depth_ > 0) fail("Found unmatched left parenthesis");
    }

    // An operator left without its operand is an error; a zero stands in so
    // that the tree stays whole.
    void checkComplete(Level& level) {
        if (!level.awaitsOperand()) return;
        fail("Syntax Error");
        level.attach(std::make_unique<ConstantNode>(0.0f));
    }

    void fail(const char* message) {
        context_.error(message);
        failed_ = true;
    }

    ParseContext& context_;
    int16_t& depth_;
    bool finished_ = false;
    bool failed_ = false;  // an error of this expression was shown
};

}  // namespace

std::unique_ptr<ExprNode> parseExpression(ParseContext& context, int16_t& depth) {
    return ExpressionParser(context, depth).parse();
}

}  // namespace tavrel
