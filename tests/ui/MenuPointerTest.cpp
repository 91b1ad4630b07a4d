#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/KeyCodes.h"
#include "core/ProgramEnd.h"
#include "tests/support/CollectingMessageSink.h"
#include "ui/backends/HeadlessBackend.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/WindowSystem.h"
#include "UiTestSupport.h"

namespace tavrel {
namespace {

constexpr ScreenArea TEN_LINES_AND_PROMPT{10, 48.5f, 90, 82.25f};  // ten lines above a menu's prompt
constexpr int GREEN = 2;                                           // the highlight bar

using Kind = PointerEvent::Kind;

// A menu on running graphics whose only input is the pointer events given
// to a headless backend: a run that needs a key after them ends the program.
class MenuPointerTest : public ::testing::Test {
protected:
    MenuPointerTest() {
        EXPECT_TRUE(graphics.initGraphics());
        backend.setPointerTargets(&graphics.pointerTargets());
    }
    void show(const std::vector<std::string>& texts, bool allLines = false) {
        lines = texts;
        menu.setLines(std::span<const std::string>(lines));
        menu.setAllLines(allLines);
        menu.layout(true, true);  // as the run lays it out, for the places to click
    }
    void click(int x, int y) { backend.addPointerEvent({Kind::CLICK, x, y}); }
    void clickLine(int index) {
        const std::optional<ScreenBox> box = menu.lineBox(index);
        ASSERT_TRUE(box) << "line " << index << " is not shown";
        click((box->left + box->right) / 2, (box->top + box->bottom) / 2);
    }
    void clickOutside() { click(2, 470); }
    void clickInsideOffTheLines() {
        const ScreenBox window = menu.screenBox();
        click(window.left + 2, window.bottom - 2);
    }
    void wheel(Kind kind, int turns) {
        for (int i = 0; i < turns; ++i) backend.addPointerEvent({kind, 0, 0});
    }
    MenuChoice run(bool saveUnder = false) { return menu.run(saveUnder, true, true, false); }

    Framebuffer screen;
    HeadlessBackend backend;
    testing::CollectingMessageSink console;
    Graphics graphics{screen, backend, console};
    WindowSystem windows{graphics, console};
    std::vector<std::string> lines;
    Menu menu{windows, TEN_LINES_AND_PROMPT, true, false};
};

const std::vector<std::string> FOUR_LINES = {"----------", "C: Continue", " : not a choice", "Q: Quit"};

std::vector<std::string> manyLines(int count, bool withHotKeys) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text = "line " + std::to_string(i);
        if (withHotKeys) text = std::string(1, static_cast<char>('A' + i % 26)) + ": " + text;
        texts.push_back(text);
    }
    return texts;
}

// The box a click aims at is the bar the menu draws for the line.
TEST_F(MenuPointerTest, ALinesBoxIsWhereItsHighlightBarIsDrawn) {
    show(FOUR_LINES);
    menu.drawLine(1, 15, GREEN);
    const int wholeBar = testing::countColor(screen, GREEN, 0, 0, Framebuffer::WIDTH - 1, Framebuffer::HEIGHT - 1);
    const ScreenBox box = *menu.lineBox(1);
    EXPECT_GT(wholeBar, 0);
    EXPECT_EQ(testing::countColor(screen, GREEN, box.left, box.top, box.right, box.bottom), wholeBar);
    EXPECT_LT(wholeBar, (box.right - box.left + 1) * (box.bottom - box.top + 1));  // the text is on it
}

TEST_F(MenuPointerTest, AClickGivesTheKeysOfWhatItHits) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        bool allLines;
        std::function<void()> clicks;
        KeyCode key;
        int index;
    };
    const Case cases[] = {
        {"a hot-letter line is its letter", FOUR_LINES, false, [this] { clickLine(3); }, 'Q', 1},
        {"the first one", FOUR_LINES, false, [this] { clickLine(1); }, 'C', 0},
        {"a line that cannot be chosen means nothing", FOUR_LINES, false,
         [this] {
             clickLine(2);
             clickLine(0);
             clickInsideOffTheLines();
             clickLine(3);
         },
         'Q', 1},
        {"outside the menu is Esc", FOUR_LINES, false, [this] { clickOutside(); }, KEY_ESC, -1},
        {"all lines: moves to the line and Enter", manyLines(5, false), true,
         [this] { clickLine(3); }, KEY_ENTER, 3},
        {"all lines: the highlighted line is Enter", manyLines(5, false), true,
         [this] { clickLine(0); }, KEY_ENTER, 0},
        {"no choices: a click on the box is Enter", {"Loading failed.", "Hit any key"}, false,
         [this] { clickLine(1); }, KEY_ENTER, -1},
        {"no choices: a wheel with nothing to scroll means nothing", {"Loading failed."}, false,
         [this] {
             wheel(Kind::WHEEL_UP, 2);
             wheel(Kind::WHEEL_DOWN, 2);
             clickOutside();
         },
         KEY_ESC, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.texts, c.allLines);
        c.clicks();
        const MenuChoice choice = run();
        EXPECT_EQ(choice.key, c.key);
        EXPECT_EQ(choice.index, c.index);
        EXPECT_FALSE(backend.keyWaiting());  // every click taken
    }
}

TEST_F(MenuPointerTest, AClickThatMeansNothingLeavesTheMenuWaiting) {
    show(FOUR_LINES);
    clickLine(2);
    EXPECT_THROW(run(), ProgramEnd);
}

TEST_F(MenuPointerTest, TheWheelScrollsAListThatDoesNotFitAndStopsAtItsEnds) {
    show(manyLines(30, false));
    const int shown = menu.visible();
    ASSERT_LT(shown, 30);
    wheel(Kind::WHEEL_UP, 3);  // at the top: nothing, and never the Up that would leave
    wheel(Kind::WHEEL_DOWN, 4);
    clickOutside();
    EXPECT_EQ(run().key, KEY_ESC);
    EXPECT_EQ(menu.topIndex(), 4);

    show(manyLines(30, false));
    wheel(Kind::WHEEL_DOWN, 40);  // past the end: stops there
    wheel(Kind::WHEEL_UP, 1);
    clickOutside();
    EXPECT_EQ(run().key, KEY_ESC);
    EXPECT_EQ(menu.endIndex(), 29);
}

TEST_F(MenuPointerTest, TheWheelMovesTheHighlightOfALongMenuWithoutWrappingRound) {
    show(manyLines(30, true));
    wheel(Kind::WHEEL_UP, 2);  // on the first line: Up would wrap to the last
    wheel(Kind::WHEEL_DOWN, 12);
    clickOutside();
    EXPECT_EQ(run().key, KEY_ESC);
    EXPECT_EQ(menu.highlight(), 12);
    EXPECT_LE(menu.topIndex(), 12);
    EXPECT_GT(menu.endIndex(), 12);

    show(manyLines(30, true));
    wheel(Kind::WHEEL_DOWN, 40);  // to the last line, and no further round to the first
    clickOutside();
    EXPECT_EQ(run().key, KEY_ESC);
    EXPECT_EQ(menu.highlight(), 25);  // only the first 26 letter lines can be chosen
}

}  // namespace
}  // namespace tavrel
