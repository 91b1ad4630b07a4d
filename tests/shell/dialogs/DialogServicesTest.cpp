/*
 * Tests DialogServices on the WindowTest fixture, which provides windows, a scripted key queue and
 * a readable screen. Each dialog is driven by keys queued before the call. A test then checks the
 * choice the dialog returned, where its box sits in percent coordinates, and that closing it
 * restores exactly the pixels it covered. The cases cover pull-downs, stacked choice lists, number
 * and text prompts, line and message boxes, the function-key bar, help topics and clamping of menu
 * numbers.
 */
#include "shell/dialogs/DialogServices.h"

#include <string>
#include <vector>

#include "core/KeyCodes.h"
#include "tests/ui/WindowFixture.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {
namespace {

class DialogServicesTest : public testing::WindowTest {
protected:
    // The keys are queued first because the menu reads them while it runs.
    DialogChoice pullDown(int menu, std::initializer_list<int> script) {
        keys.add(script);
        return dialogs.runPullDown(ITEMS, menu, true);
    }
    DialogChoice list(int menu, int lineCount, std::initializer_list<int> script) {
        std::vector<std::string> lines;
        // This builds "A: item", "B: item" and so on, so each line has its own hot letter from A
        // onward.
        for (int i = 0; i < lineCount; ++i) lines.push_back(std::string(1, static_cast<char>('A' + i)) + ": item");
        keys.add(script);
        return dialogs.chooseFromList(menu, lines, false);
    }

    // Only lines with a letter before ":" are choices: the heading and " : note" are skipped, so
    // "Q: quit" gets index 2.
    const std::vector<std::string> ITEMS = {"-- heading --", "A: first", "B: second", " : note", "Q: quit"};
    DialogServices dialogs{windows};
};

TEST_F(DialogServicesTest, PullDownEndsOnAChoiceOrOnEscLeftRight) {
    struct Case {
        const char* name;
        std::initializer_list<int> keys;
        bool ok;
        KeyCode key;
        int index;
    };
    // The lowercase 'b' still picks B. Esc, Left and Right end the menu with ok false, index -1
    // and the key itself. Keys with no matching letter, such as 'x' and '7', are read and passed
    // over.
    const Case cases[] = {
        {"hot letter", {'b'}, true, 'B', 1},
        {"Enter on the first", {KEY_ENTER}, true, 'A', 0},
        {"Esc", {KEY_ESC}, false, KEY_ESC, -1},
        {"Left", {KEY_LEFT}, false, KEY_LEFT, -1},
        {"Right", {KEY_RIGHT}, false, KEY_RIGHT, -1},
        {"other keys are ignored", {'x', '7', 'q'}, true, 'Q', 2},
    };
    for (const Case& c : cases) {
        const DialogChoice choice = pullDown(MENU_RUN, c.keys);
        dialogs.closePullDowns();
        EXPECT_EQ(choice.ok, c.ok) << c.name;
        EXPECT_EQ(choice.key, c.key) << c.name;
        EXPECT_EQ(choice.index, c.index) << c.name;
        // Every scripted key must be consumed, so none leaks into the next case.
        EXPECT_EQ(keys.left(), 0u) << c.name;
    }
}

TEST_F(DialogServicesTest, PullDownBecomesCurrentAndTheHelpTopicOfF1) {
    pullDown(MENU_SEGMENT, {KEY_ESC});
    // Opening a pull-down makes its menu current and its title the help topic.
    EXPECT_EQ(dialogs.currentMenu(), MENU_SEGMENT);
    EXPECT_EQ(windows.help().topic, "Segment");
    EXPECT_EQ(dialogs.pullDown().area().left, 61);
    EXPECT_EQ(dialogs.pullDown().area().bottom, 50);
    EXPECT_EQ(dialogs.pullDown().title(), "Tavrel");
    dialogs.closePullDowns();
}

TEST_F(DialogServicesTest, PullDownAndChoiceListsRestoreTheScreenExactly) {
    paintPattern();
    const auto before = pixels();
    pullDown(MENU_FILE, {'A'});
    list(MENU_FILE, 4, {'C'});
    list(MENU_FILE, 2, {KEY_ESC});
    // The choice lists stay drawn until closePullDowns, which removes the pull-down and every list
    // together.
    EXPECT_NE(pixels(), before);
    dialogs.closePullDowns();
    EXPECT_EQ(pixels(), before);
}

TEST_F(DialogServicesTest, ChoiceListsStackDownwardsAndThePullDownResetsTheStack) {
    pullDown(MENU_ADAPT, {'A'});
    const float pullBottom = MENU_LAYOUTS[MENU_ADAPT].pullDown.bottom;
    EXPECT_EQ(dialogs.boxBottom(MENU_ADAPT), pullBottom);

    EXPECT_TRUE(list(MENU_ADAPT, 3, {'B'}).ok);
    const ScreenArea first = dialogs.subMenu().area();
    EXPECT_FLOAT_EQ(first.top, pullBottom + 1);
    // A list's height is (lines + 3) × 2.5 percent, so three lines reach 15 below the pull-down,
    // and its top overlaps the box above by one unit.
    EXPECT_FLOAT_EQ(first.bottom, pullBottom - (3 + 3) * 2.5f);
    EXPECT_FLOAT_EQ(first.left, 40);
    EXPECT_FLOAT_EQ(first.right, 76);
    // boxBottom reports the lowest box in the stack, which is where the next list hangs.
    EXPECT_FLOAT_EQ(dialogs.boxBottom(MENU_ADAPT), first.bottom);

    list(MENU_ADAPT, 2, {KEY_ESC});
    const ScreenArea second = dialogs.subMenu().area();
    EXPECT_FLOAT_EQ(second.top, first.bottom + 1);
    // Two lines give (2 + 3) × 2.5 = 12.5 below the first list.
    EXPECT_FLOAT_EQ(second.bottom, first.bottom - 5 * 2.5f);
    dialogs.closePullDowns();

    pullDown(MENU_ADAPT, {KEY_ESC});
    // A new pull-down resets the stack to its own bottom.
    EXPECT_EQ(dialogs.boxBottom(MENU_ADAPT), pullBottom);
    dialogs.closePullDowns();
}

TEST_F(DialogServicesTest, AChoiceListNeverReachesBelowTheFunctionKeyLine) {
    pullDown(MENU_HELP, {'A'});
    list(MENU_HELP, 40, {KEY_ESC});
    // Forty lines would need (40 + 3) × 2.5 = 107.5 percent, so the box is cut off at 3, the top
    // of the function-key line.
    EXPECT_FLOAT_EQ(dialogs.subMenu().area().bottom, 3);
    list(MENU_HELP, 1, {KEY_ESC});
    EXPECT_GE(dialogs.subMenu().area().bottom, 3);
    dialogs.closePullDowns();
}

TEST_F(DialogServicesTest, NumberAndTextPromptsSitUnderThePullDownAndRestore) {
    pullDown(MENU_OPTION, {'A'});
    const auto underPrompt = pixels();
    keys.add({'1', '2', '.', '5', KEY_ENTER});
    EXPECT_DOUBLE_EQ(dialogs.askNumber(MENU_OPTION, "Rate: "), 12.5);
    const ScreenArea area = dialogs.promptBox().area();
    EXPECT_FLOAT_EQ(area.left, 28);
    EXPECT_FLOAT_EQ(area.right, 67);
    EXPECT_FLOAT_EQ(area.bottom, 45 - 4);
    EXPECT_FLOAT_EQ(area.top, 45 + 1);
    // Each prompt removes itself before returning, leaving the screen as the pull-down left it.
    EXPECT_EQ(pixels(), underPrompt);

    keys.add({'a', 'b', 'c', KEY_ENTER});
    EXPECT_EQ(dialogs.askText(MENU_OPTION, "File Name: ", 12), "abc");
    keys.add({'x', 'y', 'z'});
    // A limit of 2 returns after two characters, with no Enter.
    EXPECT_EQ(dialogs.askText(MENU_OPTION, "File Name: ", 2), "xy");
    keys.add({KEY_ENTER});
    // Enter on empty input gives 0.
    EXPECT_EQ(dialogs.askNumber(MENU_OPTION, "Rate: "), 0.0);
    EXPECT_EQ(pixels(), underPrompt);
    dialogs.closePullDowns();
}

TEST_F(DialogServicesTest, ShowLinesBoxHeightFollowsTheLineCount) {
    struct Case {
        int lines;
        float bottom, top;
    };
    // Up to 11 lines, the box is centred on 50 and is 16 + 4 × lines high, so 3 lines give 36 to
    // 64. From 12 lines on, it stays at 25 to 75.
    const Case cases[] = {{0, 42, 58}, {3, 36, 64}, {11, 20, 80}, {12, 25, 75}, {40, 25, 75}};
    for (const Case& c : cases) {
        const ScreenArea area = DialogServices::linesBoxArea(c.lines);
        EXPECT_FLOAT_EQ(area.left, 25) << c.lines;
        EXPECT_FLOAT_EQ(area.right, 75) << c.lines;
        EXPECT_FLOAT_EQ(area.bottom, c.bottom) << c.lines;
        EXPECT_FLOAT_EQ(area.top, c.top) << c.lines;
    }
}

TEST_F(DialogServicesTest, NoSegmentBoxShowsItsThreeLinesAndRestores) {
    paintPattern();
    const auto before = pixels();
    keys.add({KEY_ESC});
    EXPECT_EQ(dialogs.showNoSegment(), KEY_ESC);
    EXPECT_EQ(pixels(), before);
    // messages() still holds the box's lines after it has closed.
    const StringList& lines = dialogs.messages();
    ASSERT_EQ(lines.count(), 3);
    EXPECT_EQ(lines[0], "No segment has been specified");
    EXPECT_EQ(lines[1], "Use File::Open segment to open");
    EXPECT_EQ(lines[2], "a segment by its file name");
}

TEST_F(DialogServicesTest, ShowLinesKeepsBlankLinesInsideTheText) {
    keys.add({KEY_ESC});
    const std::vector<std::string> lines = {"one", "", "three"};
    dialogs.showLines(lines);
    // The blank middle line counts as a line.
    EXPECT_EQ(dialogs.messages().count(), 3);
}

TEST_F(DialogServicesTest, PostingIntoAFullMessageBoxScrollsToTheNewestLine) {
    paintPattern();
    const auto before = pixels();
    dialogs.openMessageBox("Tavrel Initialization", 30, 80);
    EXPECT_TRUE(dialogs.messageBoxOpen());
    for (int i = 0; i < 40; ++i) dialogs.postMessage("message " + std::to_string(i));
    Menu& box = dialogs.messageBox();
    EXPECT_EQ(box.lineCount(), 41);
    EXPECT_LT(box.visible(), 41);
    // Fewer lines are visible than are held, yet endIndex equals the count: the view has scrolled
    // so that the newest line is last.
    EXPECT_EQ(box.endIndex(), 41);
    keys.add({KEY_ESC});
    EXPECT_EQ(dialogs.waitMessageBox(), KEY_ESC);
    // waitMessageBox closes the box after the key, which is what restores the pattern.
    EXPECT_FALSE(dialogs.messageBoxOpen());
    EXPECT_EQ(pixels(), before);
}

TEST_F(DialogServicesTest, MessageBoxIsCentredInItsStyle) {
    dialogs.openMessageBox("first", 75, 100);
    const ScreenArea area = dialogs.messageBox().area();
    EXPECT_FLOAT_EQ(area.left, 0);
    EXPECT_FLOAT_EQ(area.right, 100);
    // The arguments are height and width in percent, centred on 50: 50 ± 37.5 gives 12.5 to 87.5,
    // and 50 ± 50 gives 0 to 100.
    EXPECT_FLOAT_EQ(area.bottom, 12.5f);
    EXPECT_FLOAT_EQ(area.top, 87.5f);
    EXPECT_EQ(dialogs.messageBox().textColor(), 0);
    EXPECT_EQ(dialogs.messageBox().fillColor(), 7);
    EXPECT_EQ(dialogs.messageBox().frameColor(), 15);
    dialogs.closeMessageBox();
}

TEST_F(DialogServicesTest, PostingWithNoBoxOpenOpensOneAndShowMessageStartsAfresh) {
    paintPattern();
    const auto before = pixels();
    dialogs.postMessage("Error: one");
    EXPECT_TRUE(dialogs.messageBoxOpen());
    dialogs.postMessage("Error: two");
    EXPECT_EQ(dialogs.messages().count(), 2);
    keys.add({KEY_ENTER});
    EXPECT_EQ(dialogs.showMessage("alone", 20, 40), KEY_ENTER);
    // showMessage drops the lines posted before it and closes that box as well, so the screen is
    // back to the pattern.
    EXPECT_EQ(dialogs.messages().count(), 1);
    EXPECT_EQ(pixels(), before);
}

TEST_F(DialogServicesTest, FunctionKeyLineIsALightGrayBarAtTheBottom) {
    dialogs.showFunctionKeys(FUNCTION_KEY_LINE);
    const ScreenArea area = dialogs.functionKeyBar().area();
    EXPECT_FLOAT_EQ(area.top, 3);
    EXPECT_EQ(dialogs.functionKeyBar().fillColor(), 7);
    // This counts pixels of the menu text colour in the screen strip x 0–639, y 466–479.
    EXPECT_GT(count(graphics.colorScheme().MENU_TEXT_COLOR, 0, 466, 639, 479), 100);
    keys.add({'4', '2', KEY_ENTER});
    EXPECT_EQ(dialogs.askInFunctionKeyBar("Steps: ", 10), "42");
}

TEST_F(DialogServicesTest, HelpTopicIsCutAndMenusAreKeptInRange) {
    EXPECT_EQ(dialogs.helpTopic(), "TOPIC");
    dialogs.setHelpTopic("Simulation mode and a very long tail");
    // Longer topics are cut to HELP_TOPIC_LIMIT characters.
    EXPECT_EQ(dialogs.helpTopic().size(), DialogServices::HELP_TOPIC_LIMIT);
    // Out-of-range menu numbers clamp to the last menu (MENU_HELP) or the first (MENU_FILE), and
    // boxBottom clamps the same way.
    dialogs.setCurrentMenu(12);
    EXPECT_EQ(dialogs.currentMenu(), MENU_HELP);
    dialogs.setCurrentMenu(-1);
    EXPECT_EQ(dialogs.currentMenu(), MENU_FILE);
    EXPECT_EQ(dialogs.boxBottom(99), MENU_LAYOUTS[MENU_HELP].pullDown.bottom);
}

TEST_F(DialogServicesTest, KeyWaitingAsksTheKeySource) {
    EXPECT_FALSE(dialogs.keyWaiting());
    keys.add({'x'});
    EXPECT_TRUE(dialogs.keyWaiting());
    EXPECT_EQ(dialogs.showHelp("TOPIC"), 0);  // no viewer registered
}

}  // namespace
}  // namespace tavrel
