/*
 * Declares the concrete expression nodes: constant, system-variable and segment-variable leaves,
 * the one-child group and negation, and binary operators. OperatorNode generates each binary
 * operator from a traits struct giving its kind, precedence, printed name, apply and decide. Every
 * node supplies only its own combine, decidedBy, printText and copyNode, which ExprNode's walks
 * call, and children are set through the setters here while a tree is built. The variable leaves
 * hold pointers into segment data and own none of it.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "language/ExprNode.h"

namespace tavrel {

class ScaledValue;
struct SystemVariable;

// A number written in the expression.
class ConstantNode final : public ExprNode {
public:
    explicit ConstantNode(float number) : number_(number) {}
    int16_t kind() const override { return CONSTANT; }
    float number() const { return number_; }

private:
    // The float is widened to double, so 0.1 written in the source evaluates as 0.100000001490116.
    double combine(double, double) const override { return number_; }
    // Six significant digits, shortest form, then a blank.
    void printText(std::string& out, TextPlace place) const override;
    std::unique_ptr<ExprNode> copyNode(CloneRegistry& registry) const override;

    float number_;
};

// A leaf reading one of the segment's system variables (not owned).
class SystemVariableNode final : public ExprNode {
public:
    explicit SystemVariableNode(SystemVariable* variable) : variable_(variable) {}
    // Reporting CONSTANT makes isOperand and any kind check treat it like a written number.
    int16_t kind() const override { return CONSTANT; }
    std::string_view name() const override;

private:
    double combine(double, double) const override;
    void printText(std::string& out, TextPlace place) const override;
    // The copy reads the variable of the same name of the receiving segment.
    std::unique_ptr<ExprNode> copyNode(CloneRegistry& registry) const override;

    SystemVariable* variable_;
};

// A leaf reading a segment variable's current value; value and name are the
// segment's (not owned).
class VariableNode final : public ExprNode {
public:
    // name points at the segment's stored name, which name() and printing dereference, so it must
    // outlive the node.
    VariableNode(const ScaledValue* variable, int16_t index, const std::string* name)
        : variable_(variable), index_(index), name_(name) {}
    int16_t kind() const override { return VARIABLE; }
    std::string_view name() const override { return *name_; }

    int16_t index() const { return index_; }
    // Repoints value and name only; index keeps the segment index given at creation.
    void bind(const ScaledValue* variable, const std::string* name) {
        variable_ = variable;
        name_ = name;
    }

private:
    double combine(double, double) const override;
    // The name as stored, trailing blank included.
    void printText(std::string& out, TextPlace place) const override {
        if (place == BEFORE_CHILDREN) out += *name_;
    }
    std::unique_ptr<ExprNode> copyNode(CloneRegistry& registry) const override;

    const ScaledValue* variable_;
    int16_t index_;
    const std::string* name_;
};

// "( expression )".
class GroupNode final : public ExprNode {
public:
    // child may be null: copyNode creates an empty group, and clone fills it.
    explicit GroupNode(std::unique_ptr<ExprNode> child) { children_[0] = std::move(child); }
    int16_t kind() const override { return GROUP; }
    // Higher than any operator's precedence of 0 or 1.
    int16_t precedence() const override { return 2; }
    const ExprNode* child() const { return children_[0].get(); }

private:
    double combine(double first, double) const override { return first; }
    void printText(std::string& out, TextPlace place) const override;
    std::unique_ptr<ExprNode> copyNode(CloneRegistry& registry) const override;
};

// Leading "-"; its operand is attached after creation.
class NegateNode final : public ExprNode {
public:
    int16_t kind() const override { return NEGATE; }
    int16_t precedence() const override { return 2; }
    std::string_view name() const override { return "-"; }

    // False while a leading "-" still awaits its operand during parsing.
    bool hasChild() const { return children_[0] != nullptr; }
    const ExprNode* child() const { return children_[0].get(); }
    void setChild(std::unique_ptr<ExprNode> child) { children_[0] = std::move(child); }

private:
    double combine(double first, double) const override { return -first; }
    void printText(std::string& out, TextPlace place) const override {
        if (place == BEFORE_CHILDREN) out += '-';
    }
    std::unique_ptr<ExprNode> copyNode(CloneRegistry& registry) const override;
};

// An operator with two operands; name() is the operator as printed.
class BinaryNode : public ExprNode {
public:
    int16_t kind() const override { return BINARY; }
    // A node of the same operator class without children.
    virtual std::unique_ptr<BinaryNode> makeEmpty() const = 0;

    bool hasRight() const { return children_[1] != nullptr; }
    const ExprNode* left() const { return children_[0].get(); }
    const ExprNode* right() const { return children_[1].get(); }
    void setLeft(std::unique_ptr<ExprNode> left) { children_[0] = std::move(left); }
    void setRight(std::unique_ptr<ExprNode> right) { children_[1] = std::move(right); }
    // Leaves the right operand empty, so hasRight() is false until setRight; attachOperator uses
    // this to move a right operand under a tighter operator.
    std::unique_ptr<ExprNode> takeRight() { return std::move(children_[1]); }

private:
    void printText(std::string& out, TextPlace place) const override;
    std::unique_ptr<ExprNode> copyNode(CloneRegistry& registry) const override;
};

// One operator class of the language, described by a traits type.
template <class Op>
class OperatorNode final : public BinaryNode {
public:
    int16_t kind() const override { return Op::KIND; }
    int16_t precedence() const override { return Op::PRECEDENCE; }
    std::string_view name() const override { return Op::NAME; }
    std::unique_ptr<BinaryNode> makeEmpty() const override {
        return std::make_unique<OperatorNode<Op>>();
    }

private:
    // Forwards both operand values to the traits' apply; decidedBy below forwards to decide.
    double combine(double left, double right) const override { return Op::apply(left, right); }
    bool decidedBy(double left, double& result) const override { return Op::decide(left, result); }
};

namespace operators {

// Every comparison and logic result is exactly 1.0 or 0.0.
inline double truth(bool condition) { return condition ? 1.0 : 0.0; }

// Operators that always need both operands.
struct BothOperands {
    // Never decides, so both operands are always evaluated.
    static bool decide(double, double&) { return false; }
};

struct Add : BothOperands {
    // + and - have precedence 0 and every other operator has 1, comparisons and AND/OR included,
    // so "a + b > c" parses as a + (b > c) while "a * b > c" groups as (a * b) > c.
    static constexpr int16_t KIND = ExprNode::ADD, PRECEDENCE = 0;
    static constexpr std::string_view NAME = "+";
    static double apply(double l, double r) { return l + r; }
};
struct Subtract : BothOperands {
    static constexpr int16_t KIND = ExprNode::SUBTRACT, PRECEDENCE = 0;
    static constexpr std::string_view NAME = "-";
    static double apply(double l, double r) { return l - r; }
};
struct Multiply : BothOperands {
    static constexpr int16_t KIND = ExprNode::MULTIPLY, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "*";
    static double apply(double l, double r) { return l * r; }
};
// Division by zero gives an infinity of the dividend's sign, and 0.0 for 0 / 0.
struct Divide : BothOperands {
    static constexpr int16_t KIND = ExprNode::DIVIDE, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "/";
    static double apply(double l, double r);
};
struct Greater : BothOperands {
    static constexpr int16_t KIND = ExprNode::GREATER, PRECEDENCE = 1;
    static constexpr std::string_view NAME = ">";
    static double apply(double l, double r) { return truth(l > r); }
};
struct Less : BothOperands {
    static constexpr int16_t KIND = ExprNode::LESS, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "<";
    static double apply(double l, double r) { return truth(l < r); }
};
struct Equal : BothOperands {
    static constexpr int16_t KIND = ExprNode::EQUAL, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "==";
    // Exact comparison of doubles, with no tolerance.
    static double apply(double l, double r) { return truth(l == r); }
};
struct NotEqual : BothOperands {
    static constexpr int16_t KIND = ExprNode::NOT_EQUAL, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "<>";
    static double apply(double l, double r) { return truth(l != r); }
};
struct GreaterEqual : BothOperands {
    static constexpr int16_t KIND = ExprNode::GREATER_EQUAL, PRECEDENCE = 1;
    static constexpr std::string_view NAME = ">=";
    static double apply(double l, double r) { return truth(l >= r); }
};
struct LessEqual : BothOperands {
    static constexpr int16_t KIND = ExprNode::LESS_EQUAL, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "<=";
    static double apply(double l, double r) { return truth(l <= r); }
};
// AND and OR evaluate their right operand only when the left one does not decide.
struct And {
    static constexpr int16_t KIND = ExprNode::AND, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "&&";
    static double apply(double l, double r) { return truth(l != 0.0 && r != 0.0); }
    // Only a left value of exactly 0.0 decides AND; 0.3 needs the right operand, and 0.3 && 2 then
    // gives 1.0.
    static bool decide(double l, double& result) {
        result = 0.0;
        return l == 0.0;
    }
};
struct Or {
    static constexpr int16_t KIND = ExprNode::OR, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "||";
    static double apply(double l, double r) { return truth(l != 0.0 || r != 0.0); }
    // Any nonzero left value decides OR as 1.0; 0.5 || x yields 1.0 without evaluating x.
    static bool decide(double l, double& result) {
        result = 1.0;
        return l != 0.0;
    }
};

}  // namespace operators

using AddNode = OperatorNode<operators::Add>;
using SubtractNode = OperatorNode<operators::Subtract>;
using MultiplyNode = OperatorNode<operators::Multiply>;
using DivideNode = OperatorNode<operators::Divide>;
using GreaterNode = OperatorNode<operators::Greater>;
using LessNode = OperatorNode<operators::Less>;
using EqualNode = OperatorNode<operators::Equal>;
using NotEqualNode = OperatorNode<operators::NotEqual>;
using GreaterEqualNode = OperatorNode<operators::GreaterEqual>;
using LessEqualNode = OperatorNode<operators::LessEqual>;
using AndNode = OperatorNode<operators::And>;
using OrNode = OperatorNode<operators::Or>;

}  // namespace tavrel
