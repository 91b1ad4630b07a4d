#pragma once

#include <array>

#include "shell/workbench/PullDownMenu.h"

namespace tavrel {

// Method: the weights of the six adapt actions, the cycle-time limits, the
// rule limit, and a sub-menu for the input-set methods' weights and scale.
class MethodMenu final : public ItemMenu {
public:
    // A weight is held within its two-character field, so six of them
    // always add up within the 16-bit sum of a weighted choice.
    static constexpr int MAX_WEIGHT = 99;
    // The letters of the action weights in the order of the actions.
    static constexpr std::array<char, 6> ACTION_LETTERS = {'C', 'I', 'A', 'E', 'T', 'G'};

    explicit MethodMenu(ShellContext& shell);

    // The input-set sub-menu's lines with their current values.
    std::vector<std::string> inputSetLines();

protected:
    std::vector<std::string> lines() override;
    KeyCode choose(KeyCode letter) override;

private:
    uint16_t readWeight(std::string_view line, std::size_t promptLength);
    void inputSetMenu();
};

}  // namespace tavrel
