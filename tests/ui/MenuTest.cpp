/*
 * Tests keyboard runs of Menu on a WindowTest fixture. run queues scripted keys, runs the menu,
 * and returns the ending key with the chosen line's index among the choices, or -1. Lines that
 * start with a letter and a colon are the choices, unless all-lines mode makes every line one. The
 * tests cover hot letters, cursor moves that wrap or scroll, lists past 16-bit sizes, and
 * restoring the screen. They also cover a help key that runs a registered Menu subclass and
 * returns to the menu.
 */
#include "ui/widgets/Menu.h"

#include <string>
#include <vector>

#include "core/KeyCodes.h"
#include "ui/raster/Painter.h"
#include "WindowFixture.h"

namespace tavrel {
namespace {

constexpr ScreenArea TEN_LINES_AND_PROMPT{10, 48.5f, 90, 82.25f};  // ten lines above a menu's prompt

class MenuTest : public testing::WindowTest {
protected:
    void show(const std::vector<std::string>& texts) {
        lines = texts;
        menu.setLines(std::span<const std::string>(lines));
    }
    // Queues the keys, then runs the menu; saveUnder and arrows are off unless a test asks for
    // them.
    MenuChoice run(std::initializer_list<int> script, bool saveUnder = false, bool arrows = false) {
        keys.add(script);
        return menu.run(saveUnder, true, true, arrows);
    }
    std::vector<std::string> lines;
    Menu menu{windows, TEN_LINES_AND_PROMPT, true, false};
};

// Only "C:" and "Q:" are choices; the rule line and the line starting with a space are not.
const std::vector<std::string> FOUR_LINES = {"----------", "C: Continue", " : not a choice", "Q: Quit"};

std::vector<std::string> manyLines(int count, bool withHotKeys) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string text = "line " + std::to_string(i);
        if (withHotKeys) text = std::string(1, static_cast<char>('A' + i % 26)) + ": " + text;
        lines.push_back(text);
    }
    return lines;
}

TEST_F(MenuTest, HotLettersAndEnterChooseAmongTheLetterColonLines) {
    show(FOUR_LINES);
    struct Case {
        const char* name;
        std::initializer_list<int> keys;
        KeyCode key;
        int index;
    };
    const Case cases[] = {
        {"lower-case hot letter", {'c'}, 'C', 0},
        {"Enter at once", {KEY_ENTER}, 'C', 0},
        {"second choice", {'Q'}, 'Q', 1},
        {"unmatched keys keep it open", {'x', ' ', '-', 'q'}, 'Q', 1},
        {"Down wraps in a list that fits", {KEY_DOWN, KEY_DOWN, KEY_ENTER}, 'C', 0},
        {"Up wraps to the last", {KEY_UP, KEY_ENTER}, 'Q', 1},
        {"End then Home", {KEY_END, KEY_HOME, KEY_ENTER}, 'C', 0},
        {"Esc", {KEY_ESC}, KEY_ESC, -1},
        {"Left", {KEY_LEFT}, KEY_LEFT, -1},
        {"Right", {KEY_RIGHT}, KEY_RIGHT, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MenuChoice choice = run(c.keys);
        EXPECT_EQ(choice.key, c.key);
        EXPECT_EQ(choice.index, c.index);
        // Each run consumes exactly the keys it was given.
        EXPECT_EQ(keys.left(), 0u);
    }
    EXPECT_EQ(menu.selectableCount(), 2);
    EXPECT_EQ(menu.selectableLine(1), 3);
}

TEST_F(MenuTest, ArrowsAsUpDownTurnLeftAndRightIntoMoves) {
    show(FOUR_LINES);
    // With arrows turned into moves, Right goes from C down to Q.
    const MenuChoice choice = run({KEY_RIGHT, KEY_ENTER}, false, true);
    EXPECT_EQ(choice.key, 'Q');
    EXPECT_EQ(choice.index, 1);
}

TEST_F(MenuTest, AllLinesModeSelectsByCursorOnly) {
    show(manyLines(5, false));
    menu.setAllLines(true);
    EXPECT_EQ(run({'l', KEY_DOWN, KEY_DOWN, KEY_ENTER}).index, 2);
    menu.setAllLines(false);
    // Back in letter mode these lines offer no choice, so nothing is highlighted and Enter comes
    // back as a plain key.
    EXPECT_EQ(menu.highlight(), -1);
    EXPECT_EQ(run({KEY_ENTER}).key, KEY_ENTER);  // nothing selectable
}

TEST_F(MenuTest, CursorMovesScrollALongListJustFarEnough) {
    show(manyLines(30, false));
    menu.setAllLines(true);
    struct Case {
        const char* name;
        std::initializer_list<int> keys;
        KeyCode key;
        int index, top;
    };
    const Case cases[] = {
        {"down past the last shown line", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
                                           KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER},
         KEY_ENTER, 12, 3},
        {"End shows the end", {KEY_END, KEY_ENTER}, KEY_ENTER, 29, 20},
        {"End then Home", {KEY_END, KEY_HOME, KEY_ENTER}, KEY_ENTER, 0, 0},
        {"Up at the top ends the menu", {KEY_UP}, KEY_UP, -1, 0},
        {"Down at the very end ends the menu", {KEY_END, KEY_DOWN}, KEY_DOWN, -1, 20},
        {"Up from the end", {KEY_END, KEY_UP, KEY_ENTER}, KEY_ENTER, 28, 20},
        {"PgDn keeps one line of overlap", {KEY_PGDN, KEY_ESC}, KEY_ESC, -1, 9},
        {"PgDn and back", {KEY_PGDN, KEY_PGDN, KEY_PGUP, KEY_ESC}, KEY_ESC, -1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MenuChoice choice = run(c.keys);
        EXPECT_EQ(choice.key, c.key);
        EXPECT_EQ(choice.index, c.index);
        EXPECT_EQ(menu.topIndex(), c.top);
        // Every case keeps exactly ten lines shown.
        EXPECT_EQ(menu.endIndex() - menu.topIndex(), 10);
        EXPECT_EQ(keys.left(), 0u);
    }
}

TEST_F(MenuTest, ListsPastSixteenBitLineNumbersKeepTheirPlace) {
    // Line numbers past 32,767 and 65,535 must neither wrap nor lose the highlight.
    for (const int count : {32769, 70000}) {
        SCOPED_TRACE(count);
        show(manyLines(count, false));
        menu.setAllLines(true);
        // End then Enter must reach the very last index, count - 1, with no wrap.
        const MenuChoice last = run({KEY_END, KEY_ENTER});
        EXPECT_EQ(last.key, KEY_ENTER);
        EXPECT_EQ(last.index, count - 1);
        EXPECT_EQ(menu.selectableLine(last.index), count - 1);
        EXPECT_EQ(menu.highlight(), count - 1);
        EXPECT_EQ(menu.endIndex(), count);
        EXPECT_EQ(run({KEY_END, KEY_UP, KEY_ENTER}).index, count - 2);
        EXPECT_EQ(run({KEY_END, KEY_HOME, KEY_ENTER}).index, 0);
        EXPECT_EQ(menu.topIndex(), 0);
        EXPECT_EQ(run({KEY_END, KEY_DOWN}).key, KEY_DOWN);
        EXPECT_EQ(keys.left(), 0u);
    }
}

TEST_F(MenuTest, OnlyTheFirstTwentySixLetterLinesCanBeChosen) {
    show(manyLines(30, true));  // A..Z, then A..D again
    // A run with no queued key ends with KEY_ESC; the repeated A..D lines are not counted, giving
    // 26.
    EXPECT_EQ(menu.run(false, true, true, false).key, KEY_ESC);
    EXPECT_EQ(menu.selectableCount(), 26);
    EXPECT_EQ(run({'A'}).index, 0);
    const MenuChoice last = run({KEY_END, KEY_ENTER});
    EXPECT_EQ(last.key, 'Z');
    // End stops at the 26th choice, 'Z' at index 25, not at the repeated lines after it.
    EXPECT_EQ(last.index, 25);
}

TEST_F(MenuTest, ViewModeRestoresTheScreenUnderTheMenu) {
    paintPattern();
    const auto before = pixels();
    show(manyLines(3, false));
    // saveUnder is on, so after the unmatched 'x' and Esc the screen equals the pattern again.
    EXPECT_EQ(run({'x', KEY_ESC}, true).key, KEY_ESC);
    EXPECT_TRUE(pixels() == before);
}

TEST_F(MenuTest, AKeyThatMatchesNothingLeavesNoEcho) {
    show(FOUR_LINES);
    keys.add({KEY_ESC});
    // A first run draws the menu, so the snapshot holds it as drawn.
    menu.run(false, true, true, false);
    const auto clean = pixels();
    EXPECT_EQ(run({'x', 'y', KEY_ESC}).key, KEY_ESC);
    // Unmatched keys leave no pixels behind.
    EXPECT_TRUE(pixels() == clean);
}

// A help viewer that notes its topics and ends with a chosen key.
class FakeHelp : public Menu {
public:
    FakeHelp(WindowSystem& windows, KeyCode answer)
        : Menu(windows, ScreenArea{13, 15, 87, 85}, true, false), answer_(answer) {}
    // Records each topic asked for instead of showing it, and returns the fixed answer key.
    KeyCode runTopic(std::string_view topic, bool) override {
        topics.emplace_back(topic);
        return answer_;
    }
    std::vector<std::string> topics;

private:
    KeyCode answer_;
};

TEST_F(MenuTest, HelpKeyRunsTheRegisteredTopicAndReturnsToTheMenu) {
    show(FOUR_LINES);
    FakeHelp leavesWithEsc(windows, KEY_ESC);
    windows.registerHelp(&leavesWithEsc, KEY_F1);
    windows.setHelpTopic("Run");
    const MenuChoice choice = run({KEY_F1, KEY_F1, KEY_DOWN, KEY_ENTER});
    // Each F1 ran the "Run" topic once and the menu kept waiting, so Down then Enter still chose
    // Q.
    EXPECT_EQ(leavesWithEsc.topics, (std::vector<std::string>{"Run", "Run"}));
    EXPECT_EQ(choice.key, 'Q');

    FakeHelp leavesWithHotKey(windows, 'q');
    windows.registerHelp(&leavesWithHotKey, KEY_F1);
    // A key the help returns is handled by the menu as if typed, so 'q' chooses Q.
    EXPECT_EQ(run({KEY_F1}).index, 1);

    windows.registerHelp(nullptr, KEY_F1);
    // With no help registered, F1 is ignored and Esc ends the run.
    EXPECT_EQ(run({KEY_F1, KEY_ESC}).key, KEY_ESC);
}

}  // namespace
}  // namespace tavrel
