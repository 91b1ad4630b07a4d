#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace tavrel {

class CloneRegistry;
class ScaledValue;

// One statement of a section, preset or ENABLE condition.
class Statement {
public:
    enum Kind : int8_t { ASSIGN = 1, IF = 2, ENABLE = 4 };

    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    virtual ~Statement() = default;

    virtual Kind kind() const = 0;
    virtual void execute() = 0;
    // Deep copy of this statement alone.
    virtual std::unique_ptr<Statement> clone(CloneRegistry& registry) const = 0;
    // Points assignment targets at targets[variable index]; others ignore it.
    virtual void bindTargets(std::span<ScaledValue* const> targets) { (void)targets; }
};

}  // namespace tavrel
