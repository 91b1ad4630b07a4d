#pragma once

#include <memory>

#include "language/ExprNode.h"
#include "language/Statement.h"
#include "language/StatementList.h"

namespace tavrel {

// variable = expression ; the value is clamped into the target's range.
class AssignStatement final : public Statement {
public:
    AssignStatement(int16_t variableIndex, ScaledValue* target, std::unique_ptr<ExprNode> expression)
        : variableIndex_(variableIndex), target_(target), expression_(std::move(expression)) {}

    Kind kind() const override { return ASSIGN; }
    // A value not at or below the maximum (NaN included) stores the maximum,
    // one below the minimum the minimum.
    void execute() override;
    std::unique_ptr<Statement> clone(CloneRegistry& registry) const override;
    void bindTargets(std::span<ScaledValue* const> targets) override;

    int16_t variableIndex() const { return variableIndex_; }
    ScaledValue* target() const { return target_; }
    const ExprNode& expression() const { return *expression_; }

private:
    int16_t variableIndex_;
    ScaledValue* target_;
    std::unique_ptr<ExprNode> expression_;
};

// IF condition THEN statements [ ELSE statements ] ENDIF
class IfStatement final : public Statement {
public:
    explicit IfStatement(std::unique_ptr<ExprNode> condition) : condition_(std::move(condition)) {}

    Kind kind() const override { return IF; }
    void execute() override { chosenList().run(); }
    // Evaluates the condition: the THEN list when it holds, else the ELSE list.
    const StatementList& chosenList() const { return condition_->value() != 0.0 ? thenList_ : elseList_; }
    std::unique_ptr<Statement> clone(CloneRegistry& registry) const override;
    void bindTargets(std::span<ScaledValue* const> targets) override;

    const ExprNode& condition() const { return *condition_; }
    StatementList& thenList() { return thenList_; }
    StatementList& elseList() { return elseList_; }
    const StatementList& thenList() const { return thenList_; }
    const StatementList& elseList() const { return elseList_; }

private:
    std::unique_ptr<ExprNode> condition_;
    StatementList thenList_;
    StatementList elseList_;
};

// ENABLE = condition ; keeps the truth of its last evaluation.
class EnableStatement final : public Statement {
public:
    explicit EnableStatement(std::unique_ptr<ExprNode> condition) : condition_(std::move(condition)) {}

    Kind kind() const override { return ENABLE; }
    void execute() override { truth_ = condition_->value() != 0.0; }
    std::unique_ptr<Statement> clone(CloneRegistry& registry) const override;

    bool truth() const { return truth_; }
    void setTruth(bool truth) { truth_ = truth; }
    const ExprNode& condition() const { return *condition_; }

private:
    std::unique_ptr<ExprNode> condition_;
    bool truth_ = false;
};

}  // namespace tavrel
