/*
 * Runs the main menu bar: it draws the titles with click areas, reads one key at a time and routes
 * it. Esc repeats the Run menu's last mode. Menu letters and cursor keys open pull-downs through
 * openMenus(), which moves to the neighbouring menu while one is left with Left or Right. Other
 * keys go to run control's handleKey. menus_ owns one pull-down per title slot, and runMenu_ is a
 * typed view of the Run slot kept in step by setMenu and setRunMenu. The loop ends when run
 * control reports quit.
 */
#include "shell/workbench/MainMenu.h"

#include <string>

#include "core/KeyCodes.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/runcontrol/RunControlSystem.h"
#include "shell/workbench/DisplayMenu.h"
#include "shell/workbench/FileMenu.h"
#include "shell/workbench/OptionMenu.h"
#include "shell/workbench/RunMenu.h"
#include "shell/workbench/SmallMenus.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/TextWindow.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {

namespace {

constexpr ScreenArea MENU_BAR_AREA{0, 96, 100, 100};
constexpr std::string_view TITLE_GAP = "   ";

// Only ASCII a to z are changed; other keys pass through.
KeyCode upperKey(KeyCode key) { return key >= 'a' && key <= 'z' ? static_cast<KeyCode>(key - 'a' + 'A') : key; }

}  // namespace

// Six slots are filled; the others stay empty until a mode installs its menu.
MainMenu::MainMenu(ShellContext& shell, TextWindow& menuBar) : shell_(shell), menuBar_(menuBar) {
    setMenu(MENU_FILE, std::make_unique<FileMenu>(shell));
    setRunMenu(std::make_unique<RunMenu>(shell));
    setMenu(MENU_DISPLAY, std::make_unique<DisplayMenu>(shell));
    setMenu(MENU_OPTION, std::make_unique<OptionMenu>(shell));
    setMenu(MENU_SEGMENT, std::make_unique<SegmentPullDown>(shell));
    setMenu(MENU_HELP, std::make_unique<HelpPullDown>(shell));
}

MainMenu::~MainMenu() = default;

void MainMenu::setMenu(int index, std::unique_ptr<PullDownMenu> menu) {
    // Out-of-range indices and null menus are ignored, leaving the slot as it was.
    if (index < 0 || index >= MENU_COUNT || !menu) return;
    // Clears runMenu_ before the old Run menu is destroyed; setRunMenu sets it again after the
    // move.
    if (index == MENU_RUN) runMenu_ = nullptr;
    menus_[static_cast<std::size_t>(index)] = std::move(menu);
}

void MainMenu::setRunMenu(std::unique_ptr<RunMenu> menu) {
    if (!menu) return;
    // The raw pointer is taken before the unique_ptr is moved away.
    RunMenu* run = menu.get();
    setMenu(MENU_RUN, std::move(menu));
    runMenu_ = run;
}

PullDownMenu& MainMenu::menu(int index) { return *menus_[static_cast<std::size_t>(index)]; }

bool MainMenu::quitting() const { return shell_.system.quitRequested(); }

void MainMenu::drawMenuBar(int highlighted) {
    DialogServices& dialogs = shell_.dialogs;
    // Restores what was under the previous bar before it is drawn over again.
    if (barDrawn_) menuBar_.restoreUnder();
    dialogs.openBox(menuBar_, MENU_BAR_AREA, true);
    barDrawn_ = true;
    const ColorScheme& scheme = shell_.dialogs.windows().graphics().colorScheme();
    const float gap = menuBar_.textWidthWorld(TITLE_GAP);
    const ScreenBox bar = menuBar_.screenBox();
    titleTargets_ = PointerTargets();
    float x = 0;
    for (int i = 0; i < MENU_COUNT; ++i) {
        const std::string_view title = MENU_LAYOUTS[static_cast<std::size_t>(i)].title;
        const int color = i == highlighted ? scheme.HIGHLIGHT_TEXT_COLOR : scheme.MENU_TEXT_COLOR;
        // Help is drawn at the right, two gaps in from 100; x still advances past it.
        const float titleX = i == MENU_HELP ? 100 - 2 * gap : x;
        menuBar_.drawStyledText(titleX, 20, title, color, menuBar_.direction(), menuBar_.font(), menuBar_.charSize());
        const float titleWidth = menuBar_.textWidthWorld(title);
        // A title takes a click from half a gap before it to half a gap after it.
        titleTargets_.addArea(bar.left + menuBar_.toPixelX(titleX - gap / 2), bar.top,
                              bar.left + menuBar_.toPixelX(titleX + titleWidth + gap / 2) - 1, bar.bottom,
                              {static_cast<KeyCode>(MENU_LETTERS[static_cast<std::size_t>(i)])});
        x += titleWidth + gap;
    }
}

KeyCode MainMenu::readKey() {
    Graphics& graphics = shell_.dialogs.windows().graphics();
    const OfferedTargets offered(graphics.pointerTargets(), titleTargets_);
    const std::string typed = menuBar_.inputAt(0, 93, 1, graphics.colorScheme().MENU_COLOR);
    // Empty input (Enter) becomes 0, which menuOfKey reads as the current menu.
    return typed.empty() ? 0 : upperKey(static_cast<KeyCode>(typed[0]));
}

int MainMenu::menuOfKey(KeyCode key, int currentMenu) {
    switch (key) {
    case 0:
        return currentMenu;
    case KEY_RIGHT:
    case KEY_DOWN:
    case KEY_PGDN:
        return (currentMenu + 1) % MENU_COUNT;
    case KEY_HOME:
        return MENU_FILE;
    case KEY_LEFT:
    case KEY_UP:
    case KEY_PGUP:
        // Adding MENU_COUNT before subtracting keeps the operand non-negative, so Left from index
        // 0 wraps to MENU_COUNT - 1.
        return (currentMenu + MENU_COUNT - 1) % MENU_COUNT;
    case KEY_END:
        return MENU_HELP;
    default:
        // Any other key opens the menu whose index is the key's position in MENU_LETTERS; a key
        // not found there gives -1.
        if (const std::size_t letter = MENU_LETTERS.find(static_cast<char>(key));
            key != 0 && letter != std::string_view::npos)
            return static_cast<int>(letter);
        return -1;
    }
}

KeyCode MainMenu::openMenu(int index) {
    DialogServices& dialogs = shell_.dialogs;
    // Recording the menu first means the next bar redraw in run() highlights it.
    dialogs.setCurrentMenu(index);
    drawMenuBar(index);
    // A title whose mode brings no pull-down (the program installs Adapt and Method).
    if (!menus_[static_cast<std::size_t>(index)]) return KEY_ESC;
    const KeyCode key = menu(index).open();
    dialogs.closePullDowns();
    return key;
}

KeyCode MainMenu::openMenus(int index) {
    for (;;) {
        const KeyCode key = openMenu(index);
        // A quit asked for inside a menu stops the walk at once.
        if (quitting()) return key;
        if (key == KEY_RIGHT)
            index = (index + 1) % MENU_COUNT;
        else if (key == KEY_LEFT)
            index = (index + MENU_COUNT - 1) % MENU_COUNT;
        else
            return key;
    }
}

KeyCode MainMenu::repeatRun() {
    // Until the Run menu has a mode to repeat, Esc opens the Run pull-down.
    if (!runMenu_ || !runMenu_->hasLastMode()) return openMenus(MENU_RUN);
    drawMenuBar(MENU_RUN);
    return runMenu_->runLastMode();
}

void MainMenu::run() {
    DialogServices& dialogs = shell_.dialogs;
    bool redraw = true;
    while (!quitting()) {
        if (redraw) {
            drawMenuBar(dialogs.currentMenu());
            dialogs.showFunctionKeys(FUNCTION_KEY_LINE);
        }
        // Only a key for which handleKey returns false skips the next redraw.
        redraw = true;
        KeyCode key = readKey();
        if (key == KEY_ESC) {
            key = repeatRun();
        } else if (const int index = menuOfKey(key, dialogs.currentMenu()); index >= 0) {
            key = openMenus(index);
        } else {
            redraw = shell_.system.handleKey(key);
            continue;
        }
        // The quit key returned by the File menu is handed to run control as if typed at the bar.
        if (key == KEY_ALT_Q) shell_.system.handleKey(key);
    }
    // Restores the screen under the bar once the loop ends.
    if (barDrawn_) menuBar_.restoreUnder();
    barDrawn_ = false;
}

}  // namespace tavrel
