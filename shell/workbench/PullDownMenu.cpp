/*
 * Implements the behaviour shared by item pull-downs. open builds the lines afresh, runs the
 * pull-down dialog, keeps the chosen line and passes its letter to the derived choose. The helpers
 * build a number prompt from that kept line and check that a segment is loaded.
 */
#include "shell/workbench/PullDownMenu.h"

#include "run/SegmentSystem.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/runcontrol/RunControlSystem.h"

namespace tavrel {

std::string itemPrompt(std::string_view line, std::size_t length) {
    // A line of three characters or fewer gives an empty text and so the prompt ": ". For "T: time
    // mode" and length 4 the prompt is "time: ".
    const std::string_view text = line.size() > 3 ? line.substr(3) : std::string_view{};
    return std::string(text.substr(0, length)) + ": ";
}

KeyCode ItemMenu::open() {
    const std::vector<std::string> items = lines();
    DialogServices& dialogs = shell_.dialogs;
    const DialogChoice choice = dialogs.runPullDown(items, menuIndex_, false);
    if (!choice.ok) return choice.key;
    // choice.index goes through selectableLine to find the position in items; that line is kept
    // for askForChosenLine.
    chosenLine_ = items[static_cast<std::size_t>(dialogs.pullDown().selectableLine(choice.index))];
    return choose(choice.key);
}

double ItemMenu::askForChosenLine(std::size_t promptLength) {
    return shell_.dialogs.askNumber(menuIndex_, itemPrompt(chosenLine_, promptLength));
}

bool ItemMenu::segmentLoaded() {
    if (shell_.system.segmentCount() > 0) return true;
    shell_.dialogs.showNoSegment();
    return false;
}

}  // namespace tavrel
