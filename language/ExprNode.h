#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tavrel {

class CloneRegistry;

// A node of an expression tree. A node owns its children; evaluation is a
// plain recursive walk that never allocates. Truth values are 1.0 and 0.0,
// and any value other than 0.0 counts as true.
class ExprNode {
public:
    // Leaves are 1-2, one-child nodes 4-5, operators 7 and above; the parser
    // relies on this order.
    enum Kind : int16_t {
        BASE = 0,
        CONSTANT = 1,
        VARIABLE = 2,
        GROUP = 4,
        NEGATE = 5,
        GREATER = 7,
        LESS = 8,
        EQUAL = 9,
        NOT_EQUAL = 10,
        GREATER_EQUAL = 11,
        LESS_EQUAL = 12,
        BINARY = 13,
        ADD = 14,
        SUBTRACT = 15,
        MULTIPLY = 16,
        DIVIDE = 17,
        AND = 18,
        OR = 19,
    };
    static constexpr int16_t LAST_OPERAND_KIND = NEGATE;

    ExprNode() = default;
    ExprNode(const ExprNode&) = delete;
    ExprNode& operator=(const ExprNode&) = delete;
    virtual ~ExprNode() = default;

    virtual double value() const { return 0.0; }
    virtual int16_t kind() const { return BASE; }
    // Binding class for the parser: 0 binds weakest.
    virtual int16_t precedence() const { return 0; }
    // Appends the subtree's text to out.
    virtual void print(std::string& out) const { (void)out; }
    // Deep copy; variable leaves are recorded in the registry.
    virtual std::unique_ptr<ExprNode> clone(CloneRegistry& registry) const = 0;
    virtual std::string_view name() const { return {}; }

    bool isOperand() const { return kind() <= LAST_OPERAND_KIND; }
    std::string printed() const {
        std::string text;
        print(text);
        return text;
    }
};

}  // namespace tavrel
