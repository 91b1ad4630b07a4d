/*
 * Implements the walks shared by every expression node and the per-node hooks they call. The
 * destructor frees a tree by rotating it rather than recursing. value, print and clone keep their
 * place on an InlineStack, calling combine and decidedBy, printText, or copyNode on each node.
 * Only clone passes the CloneRegistry on, and each node's copyNode decides how its copy is wired.
 */
#include "language/ExprNodes.h"

#include <cstdio>
#include <limits>

#include "engine/ScaledValue.h"
#include "language/CloneRegistry.h"
#include "language/InlineStack.h"
#include "language/SystemVariables.h"

namespace tavrel {

namespace {

// Frames kept inline by the walks; deeper trees spill to the heap.
constexpr std::size_t INLINE_FRAMES = 32;

}  // namespace

// Frees the subtree without recursion: a node with a first child is rotated
// so that the child moves up and takes the node as its second child; a node
// without a first child is freed, and its second child goes on.
ExprNode::~ExprNode() {
    // For node A with first child B, B moves up, A becomes B's second child, and A takes B's old
    // second child. Each turn removes one first-child link or frees one node, so the loop ends,
    // and a freed node has no children left for its own destructor.
    for (std::unique_ptr<ExprNode>& child : children_) {
        std::unique_ptr<ExprNode> node = std::move(child);
        while (node) {
            if (node->children_[0]) {
                std::unique_ptr<ExprNode> first = std::move(node->children_[0]);
                node->children_[0] = std::move(first->children_[1]);
                first->children_[1] = std::move(node);
                node = std::move(first);
            } else {
                node = std::move(node->children_[1]);
            }
        }
    }
}

// Post-order: descends along first children, then on the way up evaluates
// each node's second child (unless the first decides) and combines.
double ExprNode::value() const {
    // first keeps the first child's value while the second child is evaluated; secondPending tells
    // whether that second half is still ahead.
    struct Frame {
        const ExprNode* node;
        double first;
        bool secondPending;
    };
    InlineStack<Frame, INLINE_FRAMES> stack;
    const ExprNode* node = this;
    for (;;) {
        while (node->children_[0]) {
            stack.push({node, 0.0, true});
            node = node->children_[0].get();
        }
        // Only a node without a first child gets here, so combine returns the leaf's own value.
        double result = node->combine(0.0, 0.0);
        for (;;) {
            if (stack.empty()) return result;
            Frame& frame = stack.top();
            const ExprNode* parent = frame.node;
            // An AND whose left value is 0.0 is decided as 0.0 and its right child is never
            // entered; otherwise the walk descends into the right child and resumes this frame
            // afterwards.
            if (frame.secondPending && parent->children_[1]) {
                double decided = 0.0;
                if (!parent->decidedBy(result, decided)) {
                    frame.first = result;
                    frame.secondPending = false;
                    node = parent->children_[1].get();
                    break;
                }
                result = decided;
            } else {
                // A one-child node such as a group or negation gets 0.0 as its second operand. For
                // "2 - 3", first = 2, then 3 is evaluated, then they combine to -1.
                result = frame.secondPending ? parent->combine(result, 0.0)
                                             : parent->combine(frame.first, result);
            }
            stack.pop();
        }
    }
}

// A node's BEFORE text is written when it is pushed, its BETWEEN text just before its second
// child, and its AFTER text when it is popped; 1 + 2 prints as "1 + 2 ".
void ExprNode::print(std::string& out) const {
    struct Frame {
        const ExprNode* node;
        int nextChild;
    };
    InlineStack<Frame, INLINE_FRAMES> stack;
    printText(out, BEFORE_CHILDREN);
    stack.push({this, 0});
    while (!stack.empty()) {
        Frame& frame = stack.top();
        const ExprNode* node = frame.node;
        if (frame.nextChild < 2 && node->children_[frame.nextChild]) {
            if (frame.nextChild == 1) node->printText(out, BETWEEN_CHILDREN);
            const ExprNode* child = node->children_[frame.nextChild].get();
            // Advanced before the push, so the frame reference is not used once the stack grows.
            ++frame.nextChild;
            child->printText(out, BEFORE_CHILDREN);
            stack.push({child, 0});
        } else {
            node->printText(out, AFTER_CHILDREN);
            stack.pop();
        }
    }
}

// Each popped pair copies the source's children into the same slots of the copy, so a missing
// first child stays missing, and the children are pushed so that their own children get copied.
std::unique_ptr<ExprNode> ExprNode::clone(CloneRegistry& registry) const {
    struct Pair {
        const ExprNode* from;
        ExprNode* to;
    };
    std::unique_ptr<ExprNode> root = copyNode(registry);
    InlineStack<Pair, INLINE_FRAMES> stack;
    stack.push({this, root.get()});
    while (!stack.empty()) {
        const Pair pair = stack.top();
        stack.pop();
        for (std::size_t i = 0; i < pair.from->children_.size(); ++i) {
            if (const ExprNode* child = pair.from->children_[i].get()) {
                pair.to->children_[i] = child->copyNode(registry);
                stack.push({child, pair.to->children_[i].get()});
            }
        }
    }
    return root;
}

void ConstantNode::printText(std::string& out, TextPlace place) const {
    if (place != BEFORE_CHILDREN) return;
    char text[32];
    std::snprintf(text, sizeof text, "%g ", static_cast<double>(number_));
    out += text;
}

std::unique_ptr<ExprNode> ConstantNode::copyNode(CloneRegistry&) const {
    return std::make_unique<ConstantNode>(number_);
}

double SystemVariableNode::combine(double, double) const { return variable_->value; }

void SystemVariableNode::printText(std::string& out, TextPlace place) const {
    if (place != BEFORE_CHILDREN) return;
    out += variable_->name;
    out += ' ';
}

// Rebinds by name when the registry supplies receiving system variables and one matches; otherwise
// the copy reads the same variable as the source.
std::unique_ptr<ExprNode> SystemVariableNode::copyNode(CloneRegistry& registry) const {
    SystemVariable* target = variable_;
    if (SystemVariables* receiving = registry.systemVariables()) {
        if (SystemVariable* same = receiving->find(variable_->name)) target = same;
    }
    return std::make_unique<SystemVariableNode>(target);
}

std::string_view SystemVariableNode::name() const { return variable_->name; }

double VariableNode::combine(double, double) const {
    return variable_->decode(variable_->current());
}

std::unique_ptr<ExprNode> VariableNode::copyNode(CloneRegistry& registry) const {
    auto copy = std::make_unique<VariableNode>(variable_, index_, name_);
    registry.add(copy.get());
    return copy;
}

void GroupNode::printText(std::string& out, TextPlace place) const {
    if (place == BEFORE_CHILDREN) out += "( ";
    if (place == AFTER_CHILDREN) out += ") ";
}

// The child is filled in later by clone.
std::unique_ptr<ExprNode> GroupNode::copyNode(CloneRegistry&) const {
    return std::make_unique<GroupNode>(nullptr);
}

std::unique_ptr<ExprNode> NegateNode::copyNode(CloneRegistry&) const {
    return std::make_unique<NegateNode>();
}

void BinaryNode::printText(std::string& out, TextPlace place) const {
    if (place != BETWEEN_CHILDREN) return;
    out += name();
    out += ' ';
}

std::unique_ptr<ExprNode> BinaryNode::copyNode(CloneRegistry&) const { return makeEmpty(); }

namespace operators {

// Only the dividend's sign counts: 1 / -0.0 gives +infinity, since -0.0 equals 0.0, and a NaN
// dividend over zero gives 0.0.
double Divide::apply(double dividend, double divisor) {
    if (divisor != 0.0) return dividend / divisor;
    if (dividend > 0.0) return std::numeric_limits<double>::infinity();
    if (dividend < 0.0) return -std::numeric_limits<double>::infinity();
    return 0.0;
}

}  // namespace operators

}  // namespace tavrel
