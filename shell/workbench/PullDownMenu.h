#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/Keyboard.h"
#include "shell/workbench/ShellContext.h"

namespace tavrel {

// One pull-down of the menu bar. Open returns the key that closed it: Esc,
// Left or Right when it was left without a choice, Alt-Q when its quit item
// was chosen, otherwise the chosen item's letter.
class PullDownMenu {
public:
    virtual ~PullDownMenu() = default;
    virtual KeyCode open() = 0;
};

// A pull-down of item lines ("L: text [field]"). Its lines are made afresh,
// with the current values in their fields, each time it opens. A mode that
// brings more items derives from a menu, adds its lines in lines() and
// handles their letters in choose(), passing the others on.
class ItemMenu : public PullDownMenu {
public:
    ItemMenu(ShellContext& shell, int menuIndex) : shell_(shell), menuIndex_(menuIndex) {}
    KeyCode open() override;

protected:
    virtual std::vector<std::string> lines() = 0;
    // Carries out the chosen item; returns the key the menu returns.
    virtual KeyCode choose(KeyCode letter) = 0;

    // A number asked for the chosen line: its text from the fourth
    // character, cut to promptLength, followed by ": ".
    double askForChosenLine(std::size_t promptLength);
    // Shows the no-segment box when nothing is loaded; whether something is.
    bool segmentLoaded();

    ShellContext& shell() { return shell_; }
    int menuIndex() const { return menuIndex_; }
    const std::string& chosenLine() const { return chosenLine_; }

private:
    ShellContext& shell_;
    int menuIndex_;
    std::string chosenLine_;
};

// The prompt made from a menu line: the text from its fourth character, cut
// to length characters, followed by ": ".
std::string itemPrompt(std::string_view line, std::size_t length);

}  // namespace tavrel
