#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tavrel {

class CloneRegistry;

// A node of an expression tree. A node owns its children (at most two, the
// first filled first). Every walk over a tree (evaluation, printing, copying,
// destruction) keeps its place on an explicit stack instead of the call
// stack, so the depth of a tree is bounded only by memory; evaluating a tree
// of ordinary depth allocates nothing. Truth values are 1.0 and 0.0, and any
// value other than 0.0 counts as true.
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
    // Where print puts a node's own text: before its first child, between
    // its children, after its last child.
    enum TextPlace : uint8_t { BEFORE_CHILDREN, BETWEEN_CHILDREN, AFTER_CHILDREN };

    ExprNode() = default;
    ExprNode(const ExprNode&) = delete;
    ExprNode& operator=(const ExprNode&) = delete;
    virtual ~ExprNode();

    double value() const;
    // Appends the subtree's text to out.
    void print(std::string& out) const;
    std::string printed() const {
        std::string text;
        print(text);
        return text;
    }
    // Deep copy; variable leaves are recorded in the registry.
    std::unique_ptr<ExprNode> clone(CloneRegistry& registry) const;

    virtual int16_t kind() const { return BASE; }
    // Binding class for the parser: 0 binds weakest.
    virtual int16_t precedence() const { return 0; }
    virtual std::string_view name() const { return {}; }

    bool isOperand() const { return kind() <= LAST_OPERAND_KIND; }
    // Null where the node has no such child.
    const ExprNode* child(int index) const { return children_[index].get(); }

protected:
    // The node's value from its children's values (first and second; 0.0
    // where there is no such child). Leaves read their own value.
    virtual double combine(double first, double second) const {
        (void)first;
        (void)second;
        return 0.0;
    }
    // For AND and OR: true when the first operand alone decides the value,
    // which is then stored in result and the second is not evaluated.
    virtual bool decidedBy(double first, double& result) const {
        (void)first;
        (void)result;
        return false;
    }
    virtual void printText(std::string& out, TextPlace place) const {
        (void)out;
        (void)place;
    }
    // A copy of this node alone, without children.
    virtual std::unique_ptr<ExprNode> copyNode(CloneRegistry& registry) const = 0;

    std::array<std::unique_ptr<ExprNode>, 2> children_;
};

}  // namespace tavrel
