/*
 * Tests the workbench menus. These are the main menu's mapping from keys to pull-down indices, the
 * Display, Option and Run pull-downs driven by scripted keys, and the main menu loop.
 * MenusTest::open queues a script, opens a pull-down and then closes all pull-downs, so the next
 * open starts with none shown. The lines of the last pull-down are then read back from the
 * dialogs. Settings and system state changed by the menu items are checked directly on the shell
 * fixture's objects.
 */
#include <string>

#include "core/KeyCodes.h"
#include "shell/workbench/DisplayMenu.h"
#include "shell/workbench/MainMenu.h"
#include "shell/workbench/OptionMenu.h"
#include "shell/workbench/PullDownMenu.h"
#include "shell/workbench/RunMenu.h"
#include "ShellFixture.h"
#include "ui/widgets/TextWindow.h"

namespace tavrel {
namespace {

class MenusTest : public testing::ShellTest {
protected:
    // Returns the key that ended the pull-down, such as KEY_ESC or a chosen item's letter.
    KeyCode open(PullDownMenu& menu, std::initializer_list<int> script) {
        keys.add(script);
        const KeyCode key = menu.open();
        dialogs.closePullDowns();
        return key;
    }
    // A line of the pull-down last shown.
    const std::string& line(int index) { return dialogs.pullDown().lines()[index]; }
};

// Arguments are the key and the current menu. Key 0 keeps the current menu. RIGHT, DOWN and PGDN
// step forward, and LEFT, UP and PGUP step back, wrapping at both ends (LEFT from FILE gives
// HELP). HOME and END give the first and last menu. A title letter opens that menu, and any other
// key gives -1.
TEST(MainMenuKeys, KeysOpenTheirMenus) {
    struct Case {
        KeyCode key;
        int current;
        int opened;
    };
    const Case cases[] = {
        {0, MENU_OPTION, MENU_OPTION},        {KEY_RIGHT, MENU_FILE, MENU_RUN},   {KEY_DOWN, MENU_HELP, MENU_FILE},
        {KEY_PGDN, MENU_SEGMENT, MENU_HELP},  {KEY_HOME, MENU_METHOD, MENU_FILE}, {KEY_LEFT, MENU_FILE, MENU_HELP},
        {KEY_UP, MENU_RUN, MENU_FILE},        {KEY_PGUP, MENU_DISPLAY, MENU_RUN}, {KEY_END, MENU_FILE, MENU_HELP},
        {'F', MENU_HELP, MENU_FILE},          {'R', 0, MENU_RUN},                 {'D', 0, MENU_DISPLAY},
        {'O', 0, MENU_OPTION},                {'A', 0, MENU_ADAPT},               {'M', 0, MENU_METHOD},
        {'S', 0, MENU_SEGMENT},               {'H', 0, MENU_HELP},                {'X', 0, -1},
        {KEY_F4, 0, -1},                      {KEY_ESC, 0, -1},                   {KEY_ALT_Q, 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(MainMenu::menuOfKey(c.key, c.current), c.opened) << int(c.key);
}

TEST(MainMenuKeys, ItemPromptIsTheLineFromItsFourthCharacterCut) {
    // From index 3, 13 characters give "Window split ", and ": " is appended; a line shorter than
    // 4 characters gives only ": ".
    EXPECT_EQ(itemPrompt("W: Window split  %       [   ]", 13), "Window split : ");
    EXPECT_EQ(itemPrompt("C: sim schedule rate [     ]", 17), "sim schedule rate: ");
    EXPECT_EQ(itemPrompt("C:", 17), ": ");
}

TEST_F(MenusTest, DisplayMenuFieldsShowTheSettings) {
    DisplayMenu menu(shell);
    settings.windowSplit = 37;
    settings.plotDuration = 120;
    settings.displayLocalVariables = true;
    EXPECT_EQ(open(menu, {KEY_ESC}), KEY_ESC);
    EXPECT_EQ(line(12), "C: Color/Monochrone    [Color]");
    EXPECT_EQ(line(13), "W: Window split  %       [ 37]");
    EXPECT_EQ(line(14), "P: Plot duration second  [120]");
    EXPECT_EQ(line(15), "D: Display local variable  [X]");
}

TEST_F(MenusTest, DisplayItemsChangeTheSettingsTheMonitorReads) {
    DisplayMenu menu(shell);
    struct Case {
        std::initializer_list<int> keys;
        DisplayMode mode;
        float split;
    };
    // Each case starts from the split the case before left behind.
    settings.windowSplit = 95;
    const Case cases[] = {
        {{'4'}, DisplayMode::DISPLAY_WHOLE, 55},    {{'5'}, DisplayMode::DISPLAY_PLOT_ONLY, 7},
        {{'6'}, DisplayMode::DISPLAY_NO_PLOT, 7},   {{'7'}, DisplayMode::DISPLAY_TEXT_ONLY, 100},
        {{'4'}, DisplayMode::DISPLAY_WHOLE, 55},    {{'3'}, DisplayMode::NORMAL_DISPLAY, 55},
        {{'W', '2', '0', KEY_ENTER}, DisplayMode::NORMAL_DISPLAY, 20},
        {{'W', '9', '9', '9', KEY_ENTER}, DisplayMode::NORMAL_DISPLAY, 100},
    };
    for (const Case& c : cases) {
        open(menu, c.keys);
        EXPECT_EQ(settings.displayMode, c.mode);
        EXPECT_EQ(settings.windowSplit, c.split);
        // Every display change asks the system to redraw.
        EXPECT_TRUE(system.redrawRequested());
    }
    open(menu, {'2'});
    EXPECT_EQ(settings.textFont, SMALL_FONT);
    EXPECT_EQ(settings.fontSize, 4);
    open(menu, {'1'});
    EXPECT_EQ(settings.textFont, NORMAL_FONT);
    EXPECT_EQ(settings.fontSize, 1);
    open(menu, {'P', '3', '0', KEY_ENTER});
    EXPECT_EQ(settings.plotDuration, 30);
    // A plot duration of 0 is refused and 30 stays.
    open(menu, {'P', '0', KEY_ENTER});  // a plot needs a duration
    EXPECT_EQ(settings.plotDuration, 30);
    open(menu, {'D'});
    EXPECT_TRUE(settings.displayLocalVariables);
}

TEST_F(MenusTest, ColourItemSwitchesTheOneSchemeOfSettingsAndScreen) {
    DisplayMenu menu(shell);
    // Settings and the graphics' scheme share one colour set, so this value shows up on the screen
    // at once.
    settings.colors.MENU_COLOR = 5;  // a settings-file colour
    EXPECT_EQ(graphics.colorScheme().MENU_COLOR, 5);
    // Toggling the colour mode replaces the whole scheme with the built-in one, so the
    // settings-file colour is lost.
    open(menu, {'C'});
    EXPECT_TRUE(settings.monochrome);
    EXPECT_EQ(graphics.colorScheme().MENU_COLOR, ColorScheme::forScheme(true).MENU_COLOR);
    open(menu, {KEY_ESC});
    EXPECT_EQ(line(12), "C: Color/Monochrone    [Mono ]");
    open(menu, {'C'});
    EXPECT_FALSE(settings.monochrome);
    EXPECT_EQ(graphics.colorScheme().MENU_COLOR, ColorScheme::forScheme(false).MENU_COLOR);
}

TEST_F(MenusTest, OptionTimeModesAndRates) {
    OptionMenu menu(shell);
    open(menu, {KEY_ESC});
    EXPECT_EQ(line(2), "T: sim time mode     [X]");
    EXPECT_EQ(line(1), "R: real time mode    [ ]");

    // K switches to SIM_CLOCK: an increment of 864 and a plot duration of 85536.
    open(menu, {'K'});
    EXPECT_EQ(system.timeMode(), TimeMode::SIM_CLOCK);
    EXPECT_FLOAT_EQ(system.timeIncrement(), 864);
    EXPECT_FLOAT_EQ(settings.plotDuration, 85536);
    open(menu, {'T'});
    EXPECT_EQ(system.timeMode(), TimeMode::SIM_TIME);
    EXPECT_FLOAT_EQ(system.timeIncrement(), 0.05f);
    EXPECT_TRUE(system.simulatedTime());

    open(menu, {'R'});
    EXPECT_EQ(system.timeMode(), TimeMode::REAL_TIME);
    EXPECT_FALSE(system.simulatedTime());
    open(menu, {'S'});
    EXPECT_EQ(system.timeMode(), TimeMode::SIM_SCHEDULE);
    open(menu, {KEY_ESC});
    EXPECT_EQ(line(1), "R: real time mode    [ ]");
    EXPECT_EQ(line(3), "S: sim schedule mode [X]");

    open(menu, {'C', '0', '.', '2', KEY_ENTER});
    EXPECT_FLOAT_EQ(system.timeIncrement(), 0.2f);
    open(menu, {'C', '-', '1', KEY_ENTER});  // refused
    EXPECT_FLOAT_EQ(system.timeIncrement(), 0.2f);
    open(menu, {'I', '0', '.', '0', '2', KEY_ENTER});
    EXPECT_FLOAT_EQ(settings.simIncRate, 0.02f);
    open(menu, {'I', '0', KEY_ENTER});  // refused
    EXPECT_FLOAT_EQ(settings.simIncRate, 0.02f);
    open(menu, {KEY_ESC});
    EXPECT_EQ(line(6), "C: sim schedule rate [0.2  ]");
    EXPECT_EQ(line(7), "I: increment value   [0.02 ]");
}

// Q returns KEY_ALT_Q and sets no last mode. S returns 'S' and sets S as the last mode even though
// the no-segment box appears, so runLastMode repeats it, box included.
TEST_F(MenusTest, RunModesWithoutASegmentShowTheBoxAndBecomeTheLastMode) {
    RunMenu menu(shell);
    EXPECT_FALSE(menu.hasLastMode());
    EXPECT_EQ(open(menu, {'Q'}), KEY_ALT_Q);
    EXPECT_FALSE(menu.hasLastMode());
    EXPECT_EQ(open(menu, {'S', KEY_ESC}), 'S');
    EXPECT_EQ(dialogs.messages()[0], "No segment has been specified");
    EXPECT_TRUE(menu.hasLastMode());
    keys.add({KEY_ESC});
    EXPECT_EQ(menu.runLastMode(), 'S');
    EXPECT_EQ(keys.left(), 0u);
}

class MainMenuTest : public testing::ShellTest {
protected:
    TextWindow menuBar{windows, ScreenArea{0, 96, 100, 100}, true, false};
    MainMenu mainMenu{shell, menuBar};
};

// The lowercase 's' opens Segment, Esc closes it, and Alt-Q ends the loop with Segment still the
// current menu.
TEST_F(MainMenuTest, LettersAreUpperCasedAndAltQQuits) {
    keys.add({'s', KEY_ESC, KEY_ALT_Q});
    mainMenu.run();
    EXPECT_TRUE(system.quitRequested());
    EXPECT_EQ(dialogs.currentMenu(), MENU_SEGMENT);
    EXPECT_EQ(keys.left(), 0u);
}

TEST_F(MainMenuTest, LeftAndRightInAPullDownOpenTheNeighbourAtOnce) {
    // O opens Option, two LEFTs reach Run, and RIGHT returns to Display without returning to the
    // bar.
    keys.add({'O', KEY_LEFT, KEY_LEFT, KEY_RIGHT, KEY_ESC, KEY_ALT_Q});
    mainMenu.run();
    EXPECT_EQ(dialogs.currentMenu(), MENU_DISPLAY);
    EXPECT_EQ(keys.left(), 0u);
}

TEST_F(MainMenuTest, EscShowsTheRunPullDownUntilAModeWasChosen) {
    // Esc: the Run pull-down; S: no segment box (Esc); Esc again: the box at once.
    keys.add({KEY_ESC, 'S', KEY_ESC, KEY_ESC, KEY_ESC, KEY_ALT_Q});
    mainMenu.run();
    EXPECT_EQ(dialogs.currentMenu(), MENU_RUN);
    EXPECT_EQ(keys.left(), 0u);
    EXPECT_TRUE(system.quitRequested());
}

TEST_F(MainMenuTest, QuitItemsOfFileAndRunEndTheLoop) {
    // Q in File and Q in Run each end the loop; the quit request is cleared before each run.
    for (std::initializer_list<int> script : {std::initializer_list<int>{'F', 'Q'}, {'R', 'Q'}}) {
        system.clearQuitRequest();
        keys.add(script);
        mainMenu.run();
        EXPECT_TRUE(system.quitRequested());
        EXPECT_EQ(keys.left(), 0u);
    }
}

TEST_F(MainMenuTest, ATitleWithoutAPullDownOpensNothing) {
    // Adapt and Method come with adapt mode, which the program installs.
    keys.add({'A', 'M', KEY_ALT_Q});
    // A and M still make their titles current, which is why MENU_METHOD is left.
    mainMenu.run();
    EXPECT_EQ(dialogs.currentMenu(), MENU_METHOD);
    EXPECT_EQ(keys.left(), 0u);
}

}  // namespace
}  // namespace tavrel
