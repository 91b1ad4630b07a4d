// Adapt mode in the window: status lines, pauses read through run control,
// the monitor showing the candidate.
#include <string>

#include "AdaptShellFixture.h"
#include "core/KeyCodes.h"
#include "tests/support/CollectingMessageSink.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/TextWindow.h"

namespace tavrel {
namespace {

using AdaptDriverWindowTest = testing::AdaptShellTest;

TEST_F(AdaptDriverWindowTest, StatusLinesAcrossTheTopAndTheCandidateInTheMonitor) {
    ASSERT_TRUE(loadExample());
    runAdapt(3);
    EXPECT_EQ(driver.statusLines()[0].rfind("Iteration=   3 Items= 2 Best=", 0), 0u) << driver.statusLines()[0];
    EXPECT_EQ(driver.statusLines()[1].rfind("Generation=  1  From=", 0), 0u) << driver.statusLines()[1];
    EXPECT_EQ(driver.statusLines()[3].rfind("Average=", 0), 0u);
    // White text in the top tenth of the screen, the monitor under it.
    EXPECT_GT(count(15, 0, 0, Framebuffer::WIDTH - 1, 47), 200);
    EXPECT_GT(count(15, 0, 48, Framebuffer::WIDTH - 1, Framebuffer::HEIGHT - 1), 0);
    // Afterwards each segment has its own cycle time again and the monitor its full height.
    EXPECT_FLOAT_EQ(driver.monitorArea().top, RunControlSystem::MONITOR_AREA.top);
    EXPECT_EQ(dialogs.helpTopic(), "Simulation mode");
}

// Whether the screen shows the text whole somewhere: its glyphs, written
// white on black on a screen of their own, match a stretch of the screen.
bool showsWhole(const Framebuffer& screen, const std::string& text) {
    Framebuffer scratch;
    testing::ScriptedKeys keys;
    testing::CollectingMessageSink console;
    Graphics writer(scratch, keys, console);
    if (!writer.initGraphics()) return false;
    const int width = writer.textWidth(text), height = writer.textHeight(text);
    writer.drawStyledText(0, height - 1, text, 15, TEXT_HORIZONTAL, FONT_BITMAP, 1);
    for (int top = 0; top + height <= Framebuffer::HEIGHT; ++top)
        for (int left = 0; left + width <= Framebuffer::WIDTH; ++left) {
            bool same = true;
            for (int y = 0; y < height && same; ++y)
                for (int x = 0; x < width && same; ++x)
                    same = (scratch.pixel(x, y) == 15) == (screen.pixel(left + x, top + y) == 15);
            if (same) return true;
        }
    return false;
}

TEST_F(AdaptDriverWindowTest, TheMenuBarDrawnAfterAdaptModeLeavesTheFourStatusLinesReadable) {
    ASSERT_TRUE(loadExample());
    runAdapt(2);
    // The main menu draws its bar across the top (96 to 100 percent).
    TextWindow menuBar(windows, ScreenArea{0, 96, 100, 100}, true, false);
    dialogs.openBox(menuBar, menuBar.area(), true);
    for (int line = 0; line < 4; ++line) {
        std::string text = driver.statusLines()[static_cast<std::size_t>(line)];
        while (!text.empty() && text.back() == ' ') text.pop_back();
        EXPECT_TRUE(showsWhole(screen, text)) << "status line " << line + 1 << ": " << text;
    }
}

TEST_F(AdaptDriverWindowTest, PauseKeys) {
    ASSERT_TRUE(loadExample());
    struct Case {
        std::initializer_list<int> keys;
        float iterationDelay, cycleDelay;
        int16_t iterations;
        bool quit;
    };
    const Case cases[] = {
        {{'x', 'c'}, -1, 0, 2, false},         // other keys keep the pause; c continues (to the next pause)
        {{KEY_ALT_C}, 0, 0, 4, false},         // on without pauses
        {{KEY_ALT_A, KEY_ALT_C}, 0, 0, 4, false},  // a pause per cycle, then none
        {{KEY_ALT_X}, -1, 0, 1, false},        // ends adapt mode
        {{KEY_F10}, -1, 0, 1, false},
        {{KEY_ALT_Q}, -1, 0, 1, true},         // ends it and quits the workbench
    };
    for (const Case& c : cases) {
        driver.resetAdaptList();
        driver.clearQuitRequest();
        driver.iterationDelay = -1;
        driver.cycleDelay = 0;
        typed.add(c.keys);
        runAdapt(4);  // a pause with no key left reads Esc, which ends the run
        EXPECT_EQ(typed.left(), 0u);
        EXPECT_EQ(driver.iteration(), c.iterations) << *c.keys.begin();
        EXPECT_EQ(driver.iterationDelay, c.iterationDelay) << *c.keys.begin();
        EXPECT_EQ(driver.cycleDelay, c.cycleDelay) << *c.keys.begin();
        EXPECT_EQ(driver.quitRequested(), c.quit) << *c.keys.begin();
    }
}

TEST_F(AdaptDriverWindowTest, EscInASamplePauseFinishesTheCandidateThenEnds) {
    ASSERT_TRUE(loadExample());
    driver.cycleDelay = -1;
    typed.add({KEY_ESC, 'x'});
    runAdapt(5);
    EXPECT_EQ(driver.iteration(), 1);
    EXPECT_EQ(driver.bestList().itemCount(), 1);
    EXPECT_EQ(typed.left(), 1u);  // no more pauses after Esc
}

TEST_F(AdaptDriverWindowTest, F10InASamplePauseStopsTheSamplingAtOnce) {
    ASSERT_TRUE(loadExample());
    settings.testTime = 15;
    settings.evalSamples = 20;
    driver.cycleDelay = -1;
    typed.add({KEY_F10});
    runAdapt(5);
    EXPECT_EQ(driver.iteration(), 1);
    ASSERT_EQ(driver.bestList().itemCount(), 1);
    // Scored on the first preset alone: the average is that preset's result.
    const std::string& line4 = driver.statusLines()[3];
    const std::string average = line4.substr(8, 6), result = line4.substr(22, 6);
    EXPECT_EQ(average, result) << line4;
}

TEST_F(AdaptDriverWindowTest, AKeyPressedWhileRunningPausesOnce) {
    ASSERT_TRUE(loadExample());
    typed.add({'Z'}, 1);  // pressed during the first sampling
    typed.add({'C'});
    runAdapt(3);
    EXPECT_EQ(driver.iteration(), 3);
    EXPECT_EQ(typed.left(), 0u);
}

TEST_F(AdaptDriverWindowTest, NoAdaptSegmentShowsTheBoxAndWaits) {
    typed.add({KEY_ENTER});
    runAdapt(3);
    EXPECT_EQ(driver.iteration(), 0);
    EXPECT_EQ(typed.left(), 0u);
}

TEST_F(AdaptDriverWindowTest, AFileProblemWhileRunningIsShownWithoutWaiting) {
    ASSERT_TRUE(loadExample());
    settings.enableAdaptLog = true;
    settings.adaptLogFile = file("missing/adapt.log");
    runAdapt(3);
    EXPECT_EQ(driver.iteration(), 3);
    EXPECT_FALSE(dialogs.messageBoxOpen());
}

}  // namespace
}  // namespace tavrel
