#include "language/StatementList.h"

namespace tavrel {

StatementList::~StatementList() = default;

StatementList StatementList::clone(CloneRegistry& registry) const {
    StatementList copy;
    copy.statements_.reserve(statements_.size());
    for (const auto& statement : statements_) copy.append(statement->clone(registry));
    return copy;
}

void StatementList::bindTargets(std::span<ScaledValue* const> targets) const {
    for (const auto& statement : statements_) statement->bindTargets(targets);
}

}  // namespace tavrel
