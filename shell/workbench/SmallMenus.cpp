/*
 * Each pull-down marks its menu as current, then returns the key that run control's segment menu
 * or the help index returns.
 */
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

}  // namespace tavrel
