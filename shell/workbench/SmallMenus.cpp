#include "shell/workbench/SmallMenus.h"

#include "shell/dialogs/DialogServices.h"
#include "shell/runcontrol/RunControlSystem.h"

namespace tavrel {

KeyCode SegmentPullDown::open() {
    shell_.dialogs.setCurrentMenu(MENU_SEGMENT);
    return shell_.system.segmentMenu();
}

KeyCode HelpPullDown::open() {
    shell_.dialogs.setCurrentMenu(MENU_HELP);
    return shell_.dialogs.showHelp(DialogServices::INITIAL_HELP_TOPIC);
}

std::vector<std::string> UnavailableMenu::lines() const {
    return {std::string(MENU_LAYOUTS[static_cast<std::size_t>(menuIndex_)].title) + " menu", "",
            "Adapt mode is not part of this version", "of the workbench yet."};
}

KeyCode UnavailableMenu::open() {
    shell_.dialogs.setCurrentMenu(menuIndex_);
    return shell_.dialogs.showLines(lines());
}

}  // namespace tavrel
