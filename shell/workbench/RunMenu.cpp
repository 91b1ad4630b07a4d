/*
 * Builds the Run pull-down and starts check or simulation runs. It remembers the letter of each
 * mode it runs so that runLastMode can repeat it. choose turns Q into Alt-Q and passes every other
 * letter on unchanged.
 */
#include "shell/workbench/RunMenu.h"

#include "core/KeyCodes.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/runcontrol/RunControlSystem.h"

namespace tavrel {

RunMenu::RunMenu(ShellContext& shell) : ItemMenu(shell, MENU_RUN) {}

std::vector<std::string> RunMenu::lines() {
    return {"---- Run Mode -----", " : run control mode", " : monitor mode", "C: check segment",
            "S: simulation mode", "Q: quit ALT-Q"};
}

KeyCode RunMenu::choose(KeyCode letter) {
    if (letter == 'Q') return KEY_ALT_Q;
    // Only a letter that runMode recognises becomes the last mode, so lastMode_ stays 'Q' until C
    // or S is chosen.
    if (runMode(letter)) lastMode_ = letter;
    return letter;
}

KeyCode RunMenu::runLastMode() {
    runMode(lastMode_);
    return lastMode_;
}

bool RunMenu::runMode(KeyCode letter) {
    RunMode mode;
    std::string_view topic;
    if (letter == 'C') {
        mode = RunMode::CHECK;
        topic = "Check mode";
    } else if (letter == 'S') {
        mode = RunMode::SIM;
        topic = "Simulation mode";
    } else {
        return false;
    }
    // With no segment loaded the box is shown, but true is still returned, so the letter still
    // becomes the last mode.
    if (!segmentLoaded()) return true;
    DialogServices& dialogs = shell().dialogs;
    // The pull-downs are closed and a redraw is requested before runLoop is entered.
    dialogs.closePullDowns();
    dialogs.setHelpTopic(topic);
    shell().system.requestRedraw();
    shell().system.runLoop(mode);
    return true;
}

}  // namespace tavrel
