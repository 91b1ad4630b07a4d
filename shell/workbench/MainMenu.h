#pragma once

#include <array>
#include <memory>

#include "core/Keyboard.h"
#include "shell/workbench/ShellContext.h"
#include "ui/raster/PointerTargets.h"

namespace tavrel {

class PullDownMenu;
class RunMenu;
class TextWindow;

// The menu bar and its loop: letters, Enter and the cursor keys open the
// pull-downs, Esc repeats the last run mode, every other key goes to run
// control's key dispatcher. Runs until quit is asked for.
class MainMenu {
public:
    // The bar is drawn in menuBar (not owned).
    MainMenu(ShellContext& shell, TextWindow& menuBar);
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // A mode that brings its own pull-down puts it in place of the one there;
    // a title without one (Adapt and Method until adapt mode installs them)
    // opens nothing.
    void setMenu(int index, std::unique_ptr<PullDownMenu> menu);
    void setRunMenu(std::unique_ptr<RunMenu> menu);
    PullDownMenu& menu(int index);

    void run();
    // The key of the main menu loop, upper-cased; 0 for Enter.
    KeyCode readKey();
    void drawMenuBar(int highlighted);
    // Opens the menu, and the next or previous one while it is left with
    // Right or Left; returns the key that closed the last one.
    KeyCode openMenus(int index);
    // Index of the menu opened by the key, or -1.
    static int menuOfKey(KeyCode key, int currentMenu);

private:
    KeyCode openMenu(int index);
    // Esc: the last run mode again, or the Run pull-down until there is one.
    KeyCode repeatRun();
    bool quitting() const;

    ShellContext& shell_;
    TextWindow& menuBar_;
    std::array<std::unique_ptr<PullDownMenu>, 8> menus_;
    RunMenu* runMenu_ = nullptr;  // menus_[MENU_RUN]
    bool barDrawn_ = false;
    PointerTargets titleTargets_;  // the titles as drawn last
};

}  // namespace tavrel
