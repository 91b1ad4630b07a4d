#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/Keyboard.h"
#include "core/MessageSink.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/TextWindow.h"

namespace tavrel {

class WindowSystem;

// One title of the menu bar: its hot letter and the area of its pull-down
// (for Help, the area of the help window).
struct MenuLayout {
    std::string_view title;
    char letter;
    ScreenArea pullDown;
};

inline constexpr int MENU_COUNT = 8;
inline constexpr int MENU_FILE = 0, MENU_RUN = 1, MENU_DISPLAY = 2, MENU_OPTION = 3, MENU_ADAPT = 4,
                     MENU_METHOD = 5, MENU_SEGMENT = 6, MENU_HELP = 7;
inline constexpr std::string_view MENU_LETTERS = "FRDOAMSH";

// The function-key line of the main menu and run control.
inline constexpr std::string_view FUNCTION_KEY_LINE =
    "F1-Help  F2-SysInfo  F3-NextSeg  F4-SegInfo  F5-Symbols  F6-Presets  AltQ-Quit";
inline constexpr std::array<MenuLayout, MENU_COUNT> MENU_LAYOUTS = {{
    {"File", 'F', {0, 47, 41, 96}},
    {"Run", 'R', {9, 70, 39, 96}},
    {"Display", 'D', {16, 47, 57, 96}},
    {"Option", 'O', {28, 45, 67, 96}},
    {"Adapt", 'A', {40, 37, 76, 96}},  // down to 37 for the stopping rules and the batch size
    {"Method", 'M', {50, 53, 85, 96}},
    {"Segment", 'S', {61, 50, 96, 96}},
    {"Help", 'H', {13, 15, 87, 85}},
}};

// How a pull-down or choice list ended: ok when an item was chosen (index
// counts the selectable lines), else the key that left it (Esc, Left, Right).
struct DialogChoice {
    bool ok = false;
    KeyCode key = 0;
    int index = -1;
};

// The shell's shared dialog windows and the state that places them. Every
// screen talks to the user through these services instead of drawing its
// own dialogs. Built once at start-up over running graphics and passed by
// reference; every window saves the screen under it and restores it when
// it closes.
//
// It is also the message sink of loading and settings code: posted lines
// go to the message box (opened on demand when none is open).
class DialogServices final : public MessageSink {
public:
    static constexpr std::string_view PRODUCT_NAME = "Tavrel";
    static constexpr std::string_view INITIAL_HELP_TOPIC = "TOPIC";
    static constexpr std::size_t HELP_TOPIC_LIMIT = 20;

    explicit DialogServices(WindowSystem& windows);
    ~DialogServices() override;
    DialogServices(const DialogServices&) = delete;
    DialogServices& operator=(const DialogServices&) = delete;

    WindowSystem& windows() { return windows_; }

    // Text style (MENU_TEXT_COLOR, bitmap font), thin solid frame and solid
    // fill in MENU_COLOR or light gray; places the box, saves the screen
    // under it, clears it and draws it framed.
    void openBox(TextWindow& box, const ScreenArea& area, bool menuColored);

    // Pull-downs. The pull-down of menu `menu` with the menu colours; resets
    // the stacking of boxes under it, makes it the current menu and its title
    // the topic of F1. withTitle: the product name above the items.
    DialogChoice runPullDown(std::span<const std::string> items, int menu, bool withTitle);
    // Runs the menu until an item is chosen or Esc, Left or Right.
    DialogChoice runMenuLoop(Menu& menu, bool withTitle, bool draw);
    // Restores the screen under the choice list and the pull-down.
    void closePullDowns();

    // One-line prompts in a box under the pull-down of `menu`.
    double askNumber(int menu, std::string_view prompt);
    std::string askText(int menu, std::string_view prompt, int limit);
    // A choice list stacked under the current pull-down with the left and
    // right edges of `menu`'s pull-down; each list goes below the last one.
    // allLines: every line can be chosen by cursor and Enter.
    DialogChoice chooseFromList(int menu, std::span<const std::string> lines, bool allLines);

    // The bottom line of the screen: the function keys or a status text.
    void showFunctionKeys(std::string_view text);
    std::string askInFunctionKeyBar(std::string_view prompt, int limit);

    // The centred message box (area in percent of the screen).
    void openMessageBox(std::string_view firstLine, float height, float width);
    void addMessage(std::string_view line);
    // Appends and shows the line, scrolling so that it is visible.
    void postMessage(std::string_view line) override;
    void clearMessages();
    // Waits for a key in the open box, then closes it.
    KeyCode waitMessageBox();
    void closeMessageBox();
    bool messageBoxOpen() const { return messageBoxOpen_; }
    const StringList& messages() const;
    // A fresh box with one line; waits for a key.
    KeyCode showMessage(std::string_view line, float height, float width);
    // The lines in a box across the middle of the screen; waits for a key.
    KeyCode showLines(std::span<const std::string> lines);
    KeyCode showNoSegment();

    // Help on a topic in the viewer registered as the help hook of the
    // window system (F1); returns the key that ended it, 0 when none is
    // registered.
    KeyCode showHelp(std::string_view topic);

    // Whether a key is available from the key file or the keyboard.
    bool keyWaiting();

    int currentMenu() const { return currentMenu_; }
    void setCurrentMenu(int menu);
    // The lower edge (percent) of the boxes stacked under the menu's pull-down.
    float boxBottom(int menu) const;
    // Where the menu's pull-down was last shown: its area in the menu bar's
    // layout, grown when its items needed more room.
    const ScreenArea& pullDownArea(int menu) const;
    // What F1 opens in the main menu and run control; cut to 20 characters.
    const std::string& helpTopic() const { return helpTopic_; }
    void setHelpTopic(std::string_view topic);

    // The windows, for screens that place text beside the services.
    TextWindow& promptBox() { return promptBox_; }
    TextWindow& functionKeyBar() { return functionKeyBar_; }
    Menu& pullDown() { return pullDown_; }
    Menu& subMenu() { return subMenu_; }
    Menu& messageBox() { return messageBox_; }

    // Area of showLines for the number of lines.
    static ScreenArea linesBoxArea(int lineCount);
    // Area of a choice list of lineCount lines whose top edge is 1 above `bottom`.
    static ScreenArea choiceListArea(const ScreenArea& pullDown, float bottom, int lineCount);

private:
    void styleMenu(Menu& menu);
    void styleMessageBox();
    ScreenArea promptArea(int menu) const;
    static int clampMenu(int menu);

    WindowSystem& windows_;
    TextWindow promptBox_;
    TextWindow functionKeyBar_;
    Menu pullDown_;
    Menu subMenu_;
    Menu messageBox_;
    bool messageBoxOpen_ = false;
    bool subMenuOpen_ = false;
    bool pullDownOpen_ = false;
    int currentMenu_ = 0;
    std::string helpTopic_{INITIAL_HELP_TOPIC};
    std::array<float, MENU_COUNT> boxBottom_{};
    std::array<ScreenArea, MENU_COUNT> pullDownArea_{};
};

}  // namespace tavrel
