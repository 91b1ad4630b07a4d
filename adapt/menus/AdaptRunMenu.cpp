/*
 * Adds adapt mode just before the Run menu's last line and starts it through the driver, after
 * closing the pull-downs; other letters run as they do in the base menu.
 */
#include "adapt/menus/AdaptRunMenu.h"

#include "adapt/AdaptDriver.h"
#include "shell/dialogs/DialogServices.h"

namespace tavrel {

AdaptRunMenu::AdaptRunMenu(ShellContext& shell, AdaptDriver& driver) : RunMenu(shell), driver_(driver) {}

std::vector<std::string> AdaptRunMenu::lines() {
    std::vector<std::string> items = RunMenu::lines();
    items.insert(items.end() - 1, "A: adapt mode");
    return items;
}

bool AdaptRunMenu::runMode(KeyCode letter) {
    // This runs before the letter is dispatched, so S still reaches the base menu after the
    // original segment is put back.
    if (letter == 'S' && !driver_.bestMemberInUse()) driver_.useOriginalSegment();
    if (letter != 'A') return RunMenu::runMode(letter);
    if (!segmentLoaded()) return true;
    shell().dialogs.closePullDowns();
    driver_.runAdaptMode();
    return true;
}

}  // namespace tavrel
