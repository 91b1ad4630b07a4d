#pragma once

namespace tavrel {

class AdaptDriver;
class MainMenu;
struct ShellContext;

// Puts adapt mode's pull-downs in the main menu: File, Run and Option with
// their adapt items, Adapt and Method. The driver is the shell's system.
void installAdaptMenus(MainMenu& mainMenu, ShellContext& shell, AdaptDriver& driver);

}  // namespace tavrel
