#pragma once

#include <vector>

namespace tavrel {

class SystemVariables;
class VariableNode;

// What cloning a tree re-points: the system variables of the segment that
// receives the clone (null keeps the original ones), and every cloned
// variable leaf, which the receiving segment binds to its own variables.
class CloneRegistry {
public:
    explicit CloneRegistry(SystemVariables* systemVariables = nullptr)
        : systemVariables_(systemVariables) {}

    SystemVariables* systemVariables() const { return systemVariables_; }
    void add(VariableNode* node) { variableNodes_.push_back(node); }
    const std::vector<VariableNode*>& variableNodes() const { return variableNodes_; }

private:
    SystemVariables* systemVariables_;
    std::vector<VariableNode*> variableNodes_;
};

}  // namespace tavrel
