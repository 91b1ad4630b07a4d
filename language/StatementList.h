#pragma once

#include <memory>
#include <span>
#include <vector>

#include "language/Statement.h"

namespace tavrel {

// Statements run in order; the list owns them. An empty list stands for an
// absent section. Running, copying, binding and freeing walk nested IF lists
// with an explicit stack, so IFs nest to any depth.
class StatementList {
public:
    StatementList() = default;
    StatementList(StatementList&&) noexcept = default;
    StatementList& operator=(StatementList&& other) noexcept;
    ~StatementList();

    void append(std::unique_ptr<Statement> statement) { statements_.push_back(std::move(statement)); }
    void run() const;
    StatementList clone(CloneRegistry& registry) const;
    void bindTargets(std::span<ScaledValue* const> targets) const;

    bool empty() const { return statements_.empty(); }
    std::size_t size() const { return statements_.size(); }
    const Statement& operator[](std::size_t index) const { return *statements_[index]; }

private:
    // Frees every statement, nested ones included.
    void release();

    std::vector<std::unique_ptr<Statement>> statements_;
};

}  // namespace tavrel
