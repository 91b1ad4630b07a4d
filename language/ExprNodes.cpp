#include "language/ExprNodes.h"

#include <cstdio>
#include <limits>

#include "engine/ScaledValue.h"
#include "language/CloneRegistry.h"
#include "language/SystemVariables.h"

namespace tavrel {

void ConstantNode::print(std::string& out) const {
    char text[32];
    std::snprintf(text, sizeof text, "%g ", static_cast<double>(number_));
    out += text;
}

std::unique_ptr<ExprNode> ConstantNode::clone(CloneRegistry&) const {
    return std::make_unique<ConstantNode>(number_);
}

double SystemVariableNode::value() const { return variable_->value; }

void SystemVariableNode::print(std::string& out) const {
    out += variable_->name;
    out += ' ';
}

std::unique_ptr<ExprNode> SystemVariableNode::clone(CloneRegistry& registry) const {
    SystemVariable* target = variable_;
    if (SystemVariables* receiving = registry.systemVariables()) {
        if (SystemVariable* same = receiving->find(variable_->name)) target = same;
    }
    return std::make_unique<SystemVariableNode>(target);
}

std::string_view SystemVariableNode::name() const { return variable_->name; }

double VariableNode::value() const {
    return variable_->decode(variable_->current());
}

std::unique_ptr<ExprNode> VariableNode::clone(CloneRegistry& registry) const {
    auto copy = std::make_unique<VariableNode>(variable_, index_, name_);
    registry.add(copy.get());
    return copy;
}

void GroupNode::print(std::string& out) const {
    out += "( ";
    child_->print(out);
    out += ") ";
}

std::unique_ptr<ExprNode> GroupNode::clone(CloneRegistry& registry) const {
    return std::make_unique<GroupNode>(child_->clone(registry));
}

void NegateNode::print(std::string& out) const {
    out += '-';
    child_->print(out);
}

std::unique_ptr<ExprNode> NegateNode::clone(CloneRegistry& registry) const {
    auto copy = std::make_unique<NegateNode>();
    copy->setChild(child_->clone(registry));
    return copy;
}

void BinaryNode::print(std::string& out) const {
    left_->print(out);
    out += name();
    out += ' ';
    right_->print(out);
}

std::unique_ptr<ExprNode> BinaryNode::clone(CloneRegistry& registry) const {
    std::unique_ptr<BinaryNode> copy = makeEmpty();
    copy->setLeft(left_->clone(registry));
    copy->setRight(right_->clone(registry));
    return copy;
}

namespace operators {

double Divide::apply(const ExprNode& l, const ExprNode& r) {
    const double dividend = l.value();
    const double divisor = r.value();
    if (divisor != 0.0) return dividend / divisor;
    if (dividend > 0.0) return std::numeric_limits<double>::infinity();
    if (dividend < 0.0) return -std::numeric_limits<double>::infinity();
    return 0.0;
}

}  // namespace operators

}  // namespace tavrel
