#include "exchange/CStatementWriter.h"

#include <cmath>
#include <cstdio>

#include "engine/ScaledValue.h"
#include "language/ExprNodes.h"
#include "language/Segment.h"
#include "language/Statements.h"
#include "language/SystemVariables.h"

namespace tavrel {

CStatementWriter::CStatementWriter(const Segment& segment, std::vector<int> readSlot, std::vector<int> writeSlot)
    : segment_(segment), readSlot_(std::move(readSlot)), writeSlot_(std::move(writeSlot)) {}

bool CStatementWriter::fail(std::string message) {
    error_ = std::move(message);
    return false;
}

std::string CStatementWriter::doubleLiteral(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

std::string CStatementWriter::floatLiteral(float x) { return doubleLiteral(x) + "f"; }

bool CStatementWriter::expression(const ExprNode& node, std::string& out) {
    switch (node.kind()) {
        case ExprNode::CONSTANT: {
            if (const auto* constant = dynamic_cast<const ConstantNode*>(&node)) {
                if (!std::isfinite(constant->number())) return fail("a constant that is not a finite number");
                out += doubleLiteral(constant->number());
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
        case ExprNode::VARIABLE: {
            const int v = static_cast<const VariableNode&>(node).index();
            if (v < 0 || v >= segment_.variableCount()) return fail("a variable reference out of range");
            const ScaledValue& value = *segment_.variable(v).value;
            out += "(double)decode_value(s->code[" + std::to_string(readSlot_[v]) + "], " + floatLiteral(value.minimum()) +
                   ", " + floatLiteral(value.maximum()) + ")";
            return true;
        }
        case ExprNode::GROUP: {
            const ExprNode* child = static_cast<const GroupNode&>(node).child();
            if (child == nullptr) return fail("an empty group");
            out += "(";
            if (!expression(*child, out)) return false;
            out += ")";
            return true;
        }
        case ExprNode::NEGATE: {
            const ExprNode* child = static_cast<const NegateNode&>(node).child();
            if (child == nullptr) return fail("a negation without operand");
            out += "(-";
            if (!expression(*child, out)) return false;
            out += ")";
            return true;
        }
        default:
            return binary(node, out);
    }
}

bool CStatementWriter::binary(const ExprNode& node, std::string& out) {
    const auto* op = dynamic_cast<const BinaryNode*>(&node);
    if (op == nullptr || op->left() == nullptr || op->right() == nullptr) return fail("an operator without operands");
    std::string left;
    std::string right;
    if (!expression(*op->left(), left) || !expression(*op->right(), right)) return false;
    const auto truth = [&out](const std::string& condition) { out += "(" + condition + " ? 1.0 : 0.0)"; };
    switch (node.kind()) {
        case ExprNode::ADD: out += "(" + left + " + " + right + ")"; return true;
        case ExprNode::SUBTRACT: out += "(" + left + " - " + right + ")"; return true;
        case ExprNode::MULTIPLY: out += "(" + left + " * " + right + ")"; return true;
        case ExprNode::DIVIDE: out += "divide(" + left + ", " + right + ")"; return true;
        case ExprNode::GREATER: truth(left + " > " + right); return true;
        case ExprNode::LESS: truth(left + " < " + right); return true;
        case ExprNode::EQUAL: truth(left + " == " + right); return true;
        case ExprNode::NOT_EQUAL: truth(left + " != " + right); return true;
        case ExprNode::GREATER_EQUAL: truth(left + " >= " + right); return true;
        case ExprNode::LESS_EQUAL: truth(left + " <= " + right); return true;
        case ExprNode::AND: truth(left + " != 0.0 && " + right + " != 0.0"); return true;
        case ExprNode::OR: truth(left + " != 0.0 || " + right + " != 0.0"); return true;
        default: return fail("an operator of unknown kind " + std::to_string(node.kind()));
    }
}

bool CStatementWriter::statements(const StatementList& list, int indent, std::string& out) {
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Statement& statement = list[i];
        std::string condition;
        switch (statement.kind()) {
            case Statement::ASSIGN: {
                const auto& assign = static_cast<const AssignStatement&>(statement);
                const int v = assign.variableIndex();
                if (v < 0 || v >= segment_.variableCount() || assign.target() == nullptr) {
                    return fail("an assignment to no variable");
                }
                const ScaledValue& target = *assign.target();
                if (!expression(assign.expression(), condition)) return false;
                out += pad + "assign(&s->code[" + std::to_string(writeSlot_[v]) + "], " + condition + ", " +
                       floatLiteral(target.minimum()) + ", " + floatLiteral(target.maximum()) + ");\n";
                break;
            }
            case Statement::IF: {
                const auto& branch = static_cast<const IfStatement&>(statement);
                if (!expression(branch.condition(), condition)) return false;
                out += pad + "if (" + condition + " != 0.0) {\n";
                if (!statements(branch.thenList(), indent + 4, out)) return false;
                if (!branch.elseList().empty()) {
                    out += pad + "} else {\n";
                    if (!statements(branch.elseList(), indent + 4, out)) return false;
                }
                out += pad + "}\n";
                break;
            }
            default:
                return fail("a statement of kind " + std::to_string(statement.kind()) + " inside a section");
        }
    }
    return true;
}

}  // namespace tavrel
