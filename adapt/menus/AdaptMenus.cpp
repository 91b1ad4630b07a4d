/*
 * Replaces the File, Run, Option, Adapt and Method pull-downs in the main menu with adapt mode's
 * versions. All of them share the shell context, and all but Method share the same driver. Each
 * menu is moved into the main menu through its unique_ptr, so the main menu owns it.
 */
#include "adapt/menus/AdaptMenus.h"

#include <memory>

#include "adapt/menus/AdaptFileMenu.h"
#include "adapt/menus/AdaptMenu.h"
#include "adapt/menus/AdaptOptionMenu.h"
#include "adapt/menus/AdaptRunMenu.h"
#include "adapt/menus/MethodMenu.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/workbench/MainMenu.h"

namespace tavrel {

void installAdaptMenus(MainMenu& mainMenu, ShellContext& shell, AdaptDriver& driver) {
    mainMenu.setMenu(MENU_FILE, std::make_unique<AdaptFileMenu>(shell, driver));
    mainMenu.setRunMenu(std::make_unique<AdaptRunMenu>(shell, driver));
    mainMenu.setMenu(MENU_OPTION, std::make_unique<AdaptOptionMenu>(shell, driver));
    mainMenu.setMenu(MENU_ADAPT, std::make_unique<AdaptMenu>(shell, driver));
    mainMenu.setMenu(MENU_METHOD, std::make_unique<MethodMenu>(shell));
}

}  // namespace tavrel
