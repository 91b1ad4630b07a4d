#pragma once

#include "shell/workbench/PullDownMenu.h"

namespace tavrel {

// Option: how simulated time passes (time mode, schedule rate, the step of
// the rate keys). Adapt mode adds its emulation and evaluation lines in a
// derived menu.
class OptionMenu : public ItemMenu {
public:
    static constexpr float SIM_CLOCK_PLOT_DURATION = 85536;
    static constexpr float SIM_CLOCK_RATE = 864;
    static constexpr float RATE_AFTER_SIM_CLOCK = 0.05f;

    explicit OptionMenu(ShellContext& shell);

protected:
    std::vector<std::string> lines() override;
    KeyCode choose(KeyCode letter) override;

private:
    void selectTimeMode(KeyCode letter);
};

}  // namespace tavrel
