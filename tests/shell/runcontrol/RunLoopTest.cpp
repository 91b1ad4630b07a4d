#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/KeyCodes.h"
#include "RunControlFixture.h"
#include "ui/widgets/ColumnPanel.h"

namespace tavrel::testing {
namespace {

class RunLoopTest : public RunControlTest {
protected:
    RunLoopTest() { EXPECT_TRUE(loadExample()); }
};

// Keys typed when asked, and the steps made up to and including the last
// pass (which Esc or another stopping key still makes).
struct StepCase {
    const char* name;
    std::initializer_list<int> keys;
    long steps;
};

TEST_F(RunLoopTest, StepCounts) {
    const StepCase cases[] = {
        {"one key, one step", {'X', 27}, 2},
        {"digit 1 is one step", {'1', 27}, 2},
        {"digit 3", {'3', 27}, 4},
        {"digit 9", {'9', 27}, 10},
        {"zero is ten", {'0', 27}, 11},
        {"plus steps once", {'+', 27}, 2},
        {"F10 stops", {'2', KEY_F10}, 3},
        {"Alt-X stops", {'2', KEY_ALT_X}, 3},
        {"consumed keys do not step", {KEY_F3, KEY_F3, KEY_F3, 27}, 1},
    };
    for (const StepCase& c : cases) {
        RunControlSystem fresh(clock, dialogs, settingsReader, settings, monitor);
        fresh.setConsole(nullptr);
        ASSERT_TRUE(fresh.loadFile(TAVREL_EXAMPLES "/heating/heating.sys"));
        typed.add(c.keys);
        fresh.runLoop(RunMode::SIM);
        EXPECT_EQ(std::lround(fresh.time() / fresh.timeIncrement()), c.steps) << c.name;
        EXPECT_EQ(typed.left(), 0u) << c.name;
    }
}

TEST_F(RunLoopTest, ContinuousRunsUntilTheNextKeyWhichIsACommand) {
    typed.add({'C'});
    typed.add({'C'}, 20);  // pressed while running: continuous mode off, the loop waits
    typed.add({'3', 27});
    system.runLoop(RunMode::SIM);
    // C's step and 20 more while polling; the second C waits for a key; 3 steps; Esc's step.
    EXPECT_EQ(stepsTaken(), 1 + 20 + 3 + 1);
    EXPECT_EQ(typed.left(), 0u);
}

TEST_F(RunLoopTest, EscWhileRunningContinuouslyStopsAfterOneLastStep) {
    typed.add({'C'});
    typed.add({27}, 7);
    system.runLoop(RunMode::SIM);
    EXPECT_EQ(stepsTaken(), 1 + 7 + 1);
}

TEST_F(RunLoopTest, FillsThePlotWithF) {
    settings.plotDuration = 3.0f;
    typed.add({'F', 27});
    system.runLoop(RunMode::SIM);
    // 3 / 0.06 = 50 steps, less the time already shown (none), and Esc's step.
    EXPECT_EQ(stepsTaken(), 51);
}

TEST_F(RunLoopTest, FReckonsWithTheTimeThePlotShowsAlready) {
    settings.plotDuration = 3.0f;
    typed.add({'2', 27});
    system.runLoop(RunMode::SIM);
    ASSERT_EQ(stepsTaken(), 3);
    typed.add({'F', 27});
    system.runLoop(RunMode::SIM);
    // The sweep shows 3 steps' time; F adds what fills it (47, or 48 when
    // the float quotient truncates down) and Esc one more.
    EXPECT_NEAR(stepsTaken(), 3 + 47 + 1, 1);
}

TEST(StepsToFillPlotTest, CountsStayInRangeWhateverTheClockAndRate) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    constexpr int32_t MOST = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        double duration, shown, increment;
        int32_t steps;
    };
    const Case cases[] = {
        {"an empty plot", 3.0, 0.0, 0.06, 50},
        {"part of it shown", 3.0, 1.0, 0.5, 4},
        {"all of it shown: a whole sweep", 3.0, 3.0, 0.5, 6},
        {"more than a sweep shown", 3.0, 7.0, 0.5, 6},
        {"no rate", 3.0, 0.0, 0.0, 1},
        {"a rate that is no number", 3.0, 0.0, std::nan(""), 1},
        {"a tiny rate", 3.0, 0.0, 1e-30, MOST},
        {"a tiny rate with time shown", 3.0, 1.0, 1e-30, MOST},
        {"a huge rate", 3.0, 0.0, 3.5e38, 0},
        {"an infinite rate", 3.0, 0.0, INF, 0},
        {"an infinite clock past an infinite start", 3.0, std::nan(""), 3.5e38, 0},
        {"an infinite time shown", 3.0, INF, 0.06, 50},
        {"a negative time shown", 3.0, -2.0, 0.5, 6},
        {"an infinite duration", INF, 0.0, 0.06, MOST},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunControlSystem::stepsToFillPlot(c.duration, c.shown, c.increment), c.steps) << c.name;
}

TEST_F(RunLoopTest, FWithAnInfiniteIncrementWaitsForTheNextKey) {
    // A rate typed past the float range is infinite: the first step takes the
    // clock there, the plot's sweep starts there, and F then fills nothing.
    system.setIncrement(std::numeric_limits<float>::infinity());
    typed.add({'-', 'F', '2', 27});
    system.runLoop(RunMode::SIM);
    EXPECT_TRUE(std::isinf(system.time()));
    EXPECT_EQ(typed.left(), 0u);
}

TEST_F(RunLoopTest, MinusNeverTakesTheIncrementToZero) {
    typed.add({'-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', 27});
    system.runLoop(RunMode::SIM);
    EXPECT_NEAR(system.timeIncrement(), 0.005f, 1e-6f);
}

TEST_F(RunLoopTest, CheckModeStepsOnlyTheCurrentSegment) {
    system.setCurrentSegment(1);
    typed.add({'3', 27});
    system.runLoop(RunMode::CHECK);
    EXPECT_DOUBLE_EQ(system.runRecord(1).lastRun, system.time());
    EXPECT_EQ(system.runRecord(0).lastRun, 0.0);
    EXPECT_EQ(system.runRecord(2).lastRun, 0.0);
}

TEST_F(RunLoopTest, FiredRulesAreMarkedOnlyWhileRunning) {
    system.setCurrentSegment(1);
    DisplaySegment& controller = segment(1);
    controller.setRuleEnabled(8, false);
    typed.add({'5', 27});
    system.runLoop(RunMode::SIM);
    int fired = 0;
    for (int16_t n = 0; n < 9; ++n) fired += controller.mark(n) == '*';
    EXPECT_EQ(fired, 0);                  // the run is over
    EXPECT_EQ(controller.mark(8), 'X');   // disabled stays marked
    EXPECT_EQ(controller.rulesTable()->column(0)->title(), "X");
    EXPECT_FALSE(controller.showFiring());
}

TEST_F(RunLoopTest, AltQRequestsQuit) {
    typed.add({KEY_ALT_Q});
    EXPECT_EQ(system.runLoop(RunMode::SIM), KEY_ALT_Q);
    EXPECT_TRUE(system.quitRequested());
}

}  // namespace
}  // namespace tavrel::testing
