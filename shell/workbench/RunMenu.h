#pragma once

#include "shell/workbench/PullDownMenu.h"

namespace tavrel {

// Run: check the current segment or simulate the whole system. Esc in the
// main menu repeats the last chosen mode. Adapt mode adds its item in a
// derived menu (lines() and runMode()).
class RunMenu : public ItemMenu {
public:
    explicit RunMenu(ShellContext& shell);

    // Whether a run mode was chosen yet; until then Esc shows the pull-down.
    bool hasLastMode() const { return lastMode_ != 'Q'; }
    KeyCode lastMode() const { return lastMode_; }
    // Runs the last chosen mode again; returns its letter.
    KeyCode runLastMode();

protected:
    std::vector<std::string> lines() override;
    KeyCode choose(KeyCode letter) override;
    // Runs the mode of the letter; false for a letter that is no run mode.
    virtual bool runMode(KeyCode letter);

private:
    KeyCode lastMode_ = 'Q';  // the quit item until a mode is chosen
};

}  // namespace tavrel
