// Every pull-down of the workbench's menu bar, with adapt mode's menus in
// place, shows all of its items whole and its prompt.
#include <limits>
#include <string>

#include "adapt/menus/AdaptMenus.h"
#include "AdaptShellFixture.h"
#include "core/KeyCodes.h"
#include "shell/workbench/MainMenu.h"
#include "ui/widgets/TextWindow.h"

namespace tavrel {
namespace {

// The 8x8 bitmap font the pull-downs are written in.
constexpr int GLYPH_WIDTH = 8;

class MainMenuPullDownsTest : public testing::AdaptShellTest {
protected:
    MainMenuPullDownsTest() { installAdaptMenus(mainMenu, shell, driver); }

    // Opens the pull-down and leaves it with Esc; failures name what did not show.
    void expectEverythingShows(int index) {
        open(mainMenu.menu(index), {KEY_ESC});
        const Menu& pullDown = dialogs.pullDown();
        const ScreenArea& area = pullDown.area();
        EXPECT_GE(area.left, 0);
        EXPECT_LE(area.right, 100);
        EXPECT_GE(area.bottom, 0);
        const int items = pullDown.lineCount();
        ASSERT_GT(items, 0);
        EXPECT_EQ(pullDown.topIndex(), 0);
        EXPECT_EQ(pullDown.endIndex(), items) << "the last items scroll out of view";
        // A line shows up to where a highlight bar ends, inside the window.
        const int windowWidth = pullDown.width();
        const int lineEnd = std::min(pullDown.listRight() + pullDown.listLeft() / 2, windowWidth);
        for (int i = 0; i < items; ++i) {
            const std::string& line = pullDown.lines()[i];
            EXPECT_LE(pullDown.listLeft() + GLYPH_WIDTH * static_cast<int>(line.size()), lineEnd)
                << "cut: \"" << line << "\"";
        }
        // With every item shown the prompt is the short one; it ends inside the window.
        EXPECT_LE(pullDown.listLeft() + GLYPH_WIDTH * static_cast<int>(Menu::PROMPT_SELECT.size()), windowWidth)
            << "prompt cut";
        // Prompts for numbers and choice lists stand under the pull-down as shown.
        EXPECT_EQ(dialogs.pullDownArea(index).bottom, area.bottom);
        EXPECT_EQ(dialogs.boxBottom(index), area.bottom);
    }

    TextWindow menuBar{windows, ScreenArea{0, 96, 100, 100}, true, false};
    MainMenu mainMenu{shell, menuBar};
};

TEST_F(MainMenuPullDownsTest, EveryItemAndThePromptShowInEitherMonitorFont) {
    ASSERT_TRUE(loadExample());
    struct Font {
        const char* name;
        int font, size;
    };
    const Font fonts[] = {{"standard font", NORMAL_FONT, 1}, {"small font", SMALL_FONT, 4}};
    for (const Font& font : fonts) {
        settings.textFont = font.font;
        settings.fontSize = font.size;
        for (int index = MENU_FILE; index <= MENU_SEGMENT; ++index) {
            SCOPED_TRACE(::testing::Message() << font.name << ", pull-down " << MENU_LAYOUTS[index].title);
            expectEverythingShows(index);
        }
    }
}

TEST_F(MainMenuPullDownsTest, APullDownThatFitsKeepsItsPlace) {
    ASSERT_TRUE(loadExample());
    for (int index : {MENU_RUN, MENU_DISPLAY, MENU_OPTION, MENU_ADAPT, MENU_METHOD, MENU_SEGMENT}) {
        SCOPED_TRACE(MENU_LAYOUTS[index].title);
        open(mainMenu.menu(index), {KEY_ESC});
        const ScreenArea& shown = dialogs.pullDown().area();
        const ScreenArea& laidOut = MENU_LAYOUTS[index].pullDown;
        EXPECT_EQ(shown.left, laidOut.left);
        EXPECT_EQ(shown.right, laidOut.right);
        EXPECT_EQ(shown.bottom, laidOut.bottom);
        EXPECT_EQ(shown.top, laidOut.top);
    }
}

TEST_F(MainMenuPullDownsTest, PlotDurationsShowInFull) {
    ASSERT_TRUE(loadExample());
    struct Case {
        float seconds;
        const char* field;
    };
    const Case cases[] = {
        {30, "[ 30]"},
        {85536, "[85536]"},  // the sim clock mode's duration
        {1e9f, "[1000000000]"},
        {std::numeric_limits<float>::max(), "[340282346638528859811704183484516925440]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        settings.plotDuration = c.seconds;
        expectEverythingShows(MENU_DISPLAY);
        EXPECT_EQ(line(14), std::string("P: Plot duration second  ") + c.field);
    }
}

TEST_F(MainMenuPullDownsTest, ANumberAskedForUnderAGrownPullDownStandsBelowIt) {
    ASSERT_TRUE(loadExample());
    settings.plotDuration = 85536;
    open(mainMenu.menu(MENU_DISPLAY), {'P', '4', '0', KEY_ENTER});
    EXPECT_FLOAT_EQ(settings.plotDuration, 40);
    const ScreenArea& prompt = dialogs.promptBox().area();
    const ScreenArea& grown = dialogs.pullDownArea(MENU_DISPLAY);
    EXPECT_GT(grown.right, MENU_LAYOUTS[MENU_DISPLAY].pullDown.right);
    EXPECT_EQ(prompt.left, grown.left);
    EXPECT_EQ(prompt.right, grown.right);
    EXPECT_EQ(prompt.top, grown.bottom + 1);
}

}  // namespace
}  // namespace tavrel
