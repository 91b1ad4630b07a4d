#pragma once

#include "shell/workbench/PullDownMenu.h"

namespace tavrel {

// Display: the monitor's font, display mode, colour scheme, window split,
// plot duration and local variables. Every item has the monitor laid out
// again.
class DisplayMenu : public ItemMenu {
public:
    explicit DisplayMenu(ShellContext& shell);

protected:
    std::vector<std::string> lines() override;
    KeyCode choose(KeyCode letter) override;
};

}  // namespace tavrel
