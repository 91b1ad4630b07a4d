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
    double value() const override { return number_; }
    int16_t kind() const override { return CONSTANT; }
    // Six significant digits, shortest form, then a blank.
    void print(std::string& out) const override;
    std::unique_ptr<ExprNode> clone(CloneRegistry& registry) const override;
    float number() const { return number_; }

private:
    float number_;
};

// A leaf reading one of the segment's system variables (not owned).
class SystemVariableNode final : public ExprNode {
public:
    explicit SystemVariableNode(SystemVariable* variable) : variable_(variable) {}
    double value() const override;
    int16_t kind() const override { return CONSTANT; }
    void print(std::string& out) const override;
    // The clone reads the variable of the same name of the receiving segment.
    std::unique_ptr<ExprNode> clone(CloneRegistry& registry) const override;
    std::string_view name() const override;

private:
    SystemVariable* variable_;
};

// A leaf reading a segment variable's current value; value and name are the
// segment's (not owned).
class VariableNode final : public ExprNode {
public:
    VariableNode(const ScaledValue* variable, int16_t index, const std::string* name)
        : variable_(variable), index_(index), name_(name) {}
    double value() const override;
    int16_t kind() const override { return VARIABLE; }
    // The name as stored, trailing blank included.
    void print(std::string& out) const override { out += *name_; }
    std::unique_ptr<ExprNode> clone(CloneRegistry& registry) const override;
    std::string_view name() const override { return *name_; }

    int16_t index() const { return index_; }
    void bind(const ScaledValue* variable, const std::string* name) {
        variable_ = variable;
        name_ = name;
    }

private:
    const ScaledValue* variable_;
    int16_t index_;
    const std::string* name_;
};

// "( expression )".
class GroupNode final : public ExprNode {
public:
    explicit GroupNode(std::unique_ptr<ExprNode> child) : child_(std::move(child)) {}
    double value() const override { return child_->value(); }
    int16_t kind() const override { return GROUP; }
    int16_t precedence() const override { return 2; }
    void print(std::string& out) const override;
    std::unique_ptr<ExprNode> clone(CloneRegistry& registry) const override;
    const ExprNode* child() const { return child_.get(); }

private:
    std::unique_ptr<ExprNode> child_;
};

// Leading "-"; its operand is attached after creation.
class NegateNode final : public ExprNode {
public:
    double value() const override { return -child_->value(); }
    int16_t kind() const override { return NEGATE; }
    int16_t precedence() const override { return 2; }
    void print(std::string& out) const override;
    std::unique_ptr<ExprNode> clone(CloneRegistry& registry) const override;
    std::string_view name() const override { return "-"; }

    bool hasChild() const { return child_ != nullptr; }
    const ExprNode* child() const { return child_.get(); }
    void setChild(std::unique_ptr<ExprNode> child) { child_ = std::move(child); }

private:
    std::unique_ptr<ExprNode> child_;
};

// An operator with two operands; name() is the operator as printed.
class BinaryNode : public ExprNode {
public:
    int16_t kind() const override { return BINARY; }
    void print(std::string& out) const override;
    std::unique_ptr<ExprNode> clone(CloneRegistry& registry) const override;
    // A node of the same operator class without children.
    virtual std::unique_ptr<BinaryNode> makeEmpty() const = 0;

    bool hasRight() const { return right_ != nullptr; }
    const ExprNode* left() const { return left_.get(); }
    const ExprNode* right() const { return right_.get(); }
    void setLeft(std::unique_ptr<ExprNode> left) { left_ = std::move(left); }
    void setRight(std::unique_ptr<ExprNode> right) { right_ = std::move(right); }
    std::unique_ptr<ExprNode> takeRight() { return std::move(right_); }

protected:
    std::unique_ptr<ExprNode> left_;
    std::unique_ptr<ExprNode> right_;
};

// One operator class of the language, described by a traits type.
template <class Op>
class OperatorNode final : public BinaryNode {
public:
    double value() const override { return Op::apply(*left_, *right_); }
    int16_t kind() const override { return Op::KIND; }
    int16_t precedence() const override { return Op::PRECEDENCE; }
    std::string_view name() const override { return Op::NAME; }
    std::unique_ptr<BinaryNode> makeEmpty() const override {
        return std::make_unique<OperatorNode<Op>>();
    }
};

namespace operators {

inline double truth(bool condition) { return condition ? 1.0 : 0.0; }

struct Add {
    static constexpr int16_t KIND = ExprNode::ADD, PRECEDENCE = 0;
    static constexpr std::string_view NAME = "+";
    static double apply(const ExprNode& l, const ExprNode& r) { return l.value() + r.value(); }
};
struct Subtract {
    static constexpr int16_t KIND = ExprNode::SUBTRACT, PRECEDENCE = 0;
    static constexpr std::string_view NAME = "-";
    static double apply(const ExprNode& l, const ExprNode& r) { return l.value() - r.value(); }
};
struct Multiply {
    static constexpr int16_t KIND = ExprNode::MULTIPLY, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "*";
    static double apply(const ExprNode& l, const ExprNode& r) { return l.value() * r.value(); }
};
// Division by zero gives an infinity of the dividend's sign, and 0.0 for 0 / 0.
struct Divide {
    static constexpr int16_t KIND = ExprNode::DIVIDE, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "/";
    static double apply(const ExprNode& l, const ExprNode& r);
};
struct Greater {
    static constexpr int16_t KIND = ExprNode::GREATER, PRECEDENCE = 1;
    static constexpr std::string_view NAME = ">";
    static double apply(const ExprNode& l, const ExprNode& r) { return truth(l.value() > r.value()); }
};
struct Less {
    static constexpr int16_t KIND = ExprNode::LESS, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "<";
    static double apply(const ExprNode& l, const ExprNode& r) { return truth(l.value() < r.value()); }
};
struct Equal {
    static constexpr int16_t KIND = ExprNode::EQUAL, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "==";
    static double apply(const ExprNode& l, const ExprNode& r) { return truth(l.value() == r.value()); }
};
struct NotEqual {
    static constexpr int16_t KIND = ExprNode::NOT_EQUAL, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "<>";
    static double apply(const ExprNode& l, const ExprNode& r) { return truth(l.value() != r.value()); }
};
struct GreaterEqual {
    static constexpr int16_t KIND = ExprNode::GREATER_EQUAL, PRECEDENCE = 1;
    static constexpr std::string_view NAME = ">=";
    static double apply(const ExprNode& l, const ExprNode& r) { return truth(l.value() >= r.value()); }
};
struct LessEqual {
    static constexpr int16_t KIND = ExprNode::LESS_EQUAL, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "<=";
    static double apply(const ExprNode& l, const ExprNode& r) { return truth(l.value() <= r.value()); }
};
// AND and OR evaluate their right operand only when the left one does not decide.
struct And {
    static constexpr int16_t KIND = ExprNode::AND, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "&&";
    static double apply(const ExprNode& l, const ExprNode& r) {
        return truth(l.value() != 0.0 && r.value() != 0.0);
    }
};
struct Or {
    static constexpr int16_t KIND = ExprNode::OR, PRECEDENCE = 1;
    static constexpr std::string_view NAME = "||";
    static double apply(const ExprNode& l, const ExprNode& r) {
        return truth(l.value() != 0.0 || r.value() != 0.0);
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
