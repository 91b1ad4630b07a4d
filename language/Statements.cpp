/*
 * Executes, copies and rebinds the three statement kinds, leaving the walk of nested IF lists to
 * StatementList.
 */
#include "language/Statements.h"

#include "engine/ScaledValue.h"

namespace tavrel {

void AssignStatement::execute() {
    double v = expression_->value();
    const double maximum = target_->maximum();
    const double minimum = target_->minimum();
    // The negated test also catches NaN, which fails every comparison. E.g. range 0 to 10: 12
    // stores 10, -3 stores 0, NaN stores 10.
    if (!(v <= maximum)) v = maximum;
    if (v < minimum) v = minimum;
    target_->assign(static_cast<float>(v));
}

std::unique_ptr<Statement> AssignStatement::clone(CloneRegistry& registry) const {
    // The copy keeps the same target pointer until bindTargets repoints it.
    return std::make_unique<AssignStatement>(variableIndex_, target_, expression_->clone(registry));
}

void AssignStatement::bindTargets(std::span<ScaledValue* const> targets) {
    // A negative or too large index leaves the target unchanged.
    if (variableIndex_ >= 0 && static_cast<std::size_t>(variableIndex_) < targets.size()) {
        target_ = targets[variableIndex_];
    }
}

std::unique_ptr<Statement> IfStatement::clone(CloneRegistry& registry) const {
    auto copy = std::make_unique<IfStatement>(condition_->clone(registry));
    copy->thenList_ = thenList_.clone(registry);
    copy->elseList_ = elseList_.clone(registry);
    return copy;
}

void IfStatement::bindTargets(std::span<ScaledValue* const> targets) {
    thenList_.bindTargets(targets);
    elseList_.bindTargets(targets);
}

std::unique_ptr<Statement> EnableStatement::clone(CloneRegistry& registry) const {
    auto copy = std::make_unique<EnableStatement>(condition_->clone(registry));
    // The truth of the last evaluation is carried over too.
    copy->truth_ = truth_;
    return copy;
}

}  // namespace tavrel
