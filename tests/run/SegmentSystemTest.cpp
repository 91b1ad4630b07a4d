/*
 * Checks the scheduler of a configured system: when each segment runs for its cycle time on
 * simulated and manual clocks, including across midnight, the active flag, single-segment steps,
 * how outputs reach other segments' inputs with and without feedback, clock inputs, and the timing
 * report. Segments are loaded from text through SystemFixture. Steps advance simulated time by the
 * set increment, and results are read back as decoded variable values. A last test builds the
 * system by hand with a subclass whose step override ends the base run loop.
 */
#include "run/SegmentSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/run/SystemFixture.h"

namespace tavrel {
namespace {

using testing::SystemFixture;

// Counts its runs and keeps the last DELTA_TIME; one code per run, 0.001 s per code.
constexpr std::string_view COUNTER = R"(
SEGMENT COUNTER
LOCAL RUNS (0, 32768)
LOCAL DT (0, 32.768)
INITIALIZATION
POST_PROCESSING
  RUNS = RUNS + 1 ;
  DT = DELTA_TIME ;
END
END COUNTER
)";

// The runs and lastDeltaTime helpers read COUNTER's RUNS and DT from the segment at the given
// index.
class SchedulerTest : public ::testing::Test, public SystemFixture {
protected:
    void useSimulatedTime(float increment) {
        system.setSimulatedTime(true);
        system.setTimeIncrement(increment);
    }
    float runs(int16_t index = 0) { return value(index, "RUNS"); }
    float lastDeltaTime(int16_t index = 0) { return value(index, "DT"); }
};

TEST_F(SchedulerTest, SegmentRunsWhenItsCycleTimeHasPassed) {
    struct Case {
        float increment;
        float cycleTime;
        std::vector<bool> ranAtStep;
        float deltaTime;
    };
    // Time starts at load, and a segment runs once the time since its last run reaches its cycle
    // time. For the second case, step 1 at 0.06 is short of 0.1, step 2 at 0.12 runs with DT 0.12,
    // step 3 is 0.06 after that run and skips, and step 4 runs again with DT 0.12. A cycle time of
    // 0 runs on every step.
    const Case cases[] = {
        {0.06f, 0.06f, {true, true, true, true}, 0.06f},
        {0.06f, 0.1f, {false, true, false, true}, 0.12f},  // 0.099 s is enough
        {0.06f, 0.0f, {true, true, true, true}, 0.06f},
        {0.05f, 0.1f, {false, true, false, true}, 0.1f},
        {0.06f, 0.2f, {false, false, false, true}, 0.24f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "increment " << c.increment << " cycle " << c.cycleTime);
        // A fresh fixture per case resets time, the last run and RUNS to zero; the test's own
        // fixture members go unused here.
        SystemFixture fixture;
        ASSERT_TRUE(fixture.load(COUNTER));
        fixture.system.setSimulatedTime(true);
        fixture.system.setTimeIncrement(c.increment);
        fixture.segment(0).setCycleTime(c.cycleTime);
        int expectedRuns = 0;
        for (bool expected : c.ranAtStep) {
            fixture.system.step();
            EXPECT_EQ(fixture.system.runRecord(0).ran, expected);
            expectedRuns += expected;
        }
        EXPECT_FLOAT_EQ(fixture.value(0, "RUNS"), static_cast<float>(expectedRuns));
        // 0.0011 allows one code of DT's scale plus a margin.
        EXPECT_NEAR(fixture.value(0, "DT"), c.deltaTime, 0.0011);
    }
}

// Each step(1) still advances time, so the first full step, at 0.18, gives segment 0 a DT of 0.18.
TEST_F(SchedulerTest, StepWithIndexRunsOnlyThatSegment) {
    ASSERT_TRUE(load(COUNTER, "a.seg"));
    ASSERT_TRUE(load(COUNTER, "b.seg"));
    useSimulatedTime(0.06f);
    system.step(1);
    system.step(1);
    EXPECT_EQ(runs(0), 0.0f);
    EXPECT_EQ(runs(1), 2.0f);
    system.step();
    EXPECT_EQ(runs(0), 1.0f);
    EXPECT_NEAR(lastDeltaTime(0), 0.18, 0.0011);  // counted from load, not from the last step
    EXPECT_FALSE(system.runSegment(2));            // no such segment
    EXPECT_FALSE(system.runSegment(-1));
}

// With 5000 s steps and a 10000 s cycle, the segment runs on even steps: 8 runs by step 17, at
// 85000.
TEST_F(SchedulerTest, SimulatedMidnightKeepsTheRhythm) {
    ASSERT_TRUE(load(COUNTER));
    useSimulatedTime(5000.0f);
    segment(0).setCycleTime(10000.0f);  // every second step
    runSteps(17);
    EXPECT_EQ(system.time(), 85000.0);
    EXPECT_EQ(runs(), 8.0f);
    // After the wrap, 80000 + 10000 counts as 10000 s since the last run, so the rhythm holds; the
    // next run is at 13600. CLOCK gives hours within the day (13600 / 3600), while DATE keeps
    // counting whole and partial days over all 20 steps.
    system.step();  // 90000 wraps to 3600
    EXPECT_EQ(system.time(), 3600.0);
    EXPECT_EQ(runs(), 9.0f);
    EXPECT_EQ(system.runRecord(0).lastRun, 3600.0);
    runSteps(2);
    EXPECT_EQ(runs(), 10.0f);
    EXPECT_EQ(system.runRecord(0).lastRun, 13600.0);
    EXPECT_NEAR(system.clockValue(SegmentSystem::CLOCK), 20 * 5000.0 / 3600.0 - 24.0, 1e-9);
    EXPECT_NEAR(system.clockValue(SegmentSystem::DATE), 20 * 5000.0 / 86400.0, 1e-9);
}

// 23:59:59.90 is 86399.9 s. DATE is the day of the year: 31 + 28 + 2.
TEST_F(SchedulerTest, RealTimeFollowsTheClockAcrossMidnight) {
    ASSERT_TRUE(load(COUNTER));
    segment(0).setCycleTime(0.15f);
    clock.setDate({1990, 3, 2});
    clock.setTime({23, 59, 59, 90});
    system.step();
    EXPECT_NEAR(system.time(), 86399.9, 0.01);
    EXPECT_NEAR(system.clockValue(SegmentSystem::CLOCK), 86399.9 / 3600.0, 1e-5);
    EXPECT_EQ(system.clockValue(SegmentSystem::DATE), 31.0 + 28.0 + 2.0);
    EXPECT_EQ(runs(), 1.0f);

    // Twenty hundredths across midnight make 0.2 s elapsed, which is past the 0.15 cycle, so the
    // segment runs.
    clock.advanceHundredths(20);  // 00:00:00.10
    system.step();
    EXPECT_NEAR(system.time(), 0.1, 0.001);
    EXPECT_EQ(runs(), 2.0f);
    EXPECT_NEAR(lastDeltaTime(), 0.2, 0.002);
}

// While inactive, the last run stays at load time, so on the first step after reactivation, at
// 0.36, it is due at once and DT spans the whole 0.36.
TEST_F(SchedulerTest, InactiveSegmentNeverRunsAndIsDueAtOnceWhenReactivated) {
    ASSERT_TRUE(load(COUNTER));
    useSimulatedTime(0.06f);
    segment(0).setCycleTime(0.1f);
    system.runRecord(0).active = false;
    runSteps(5);
    EXPECT_EQ(runs(), 0.0f);
    EXPECT_FALSE(system.runRecord(0).ran);
    system.runRecord(0).active = true;
    system.step();
    EXPECT_EQ(runs(), 1.0f);
    EXPECT_NEAR(lastDeltaTime(), 0.36, 0.0011);
}

TEST_F(SchedulerTest, SystemVariablesInExpressionsFollowTheSystemClock) {
    ASSERT_TRUE(load(R"(
SEGMENT WATCH
LOCAL T (0, 32.768)
LOCAL H (0, 0.032768)
INITIALIZATION
POST_PROCESSING
  T = TIME ;
  H = CLOCK ;
END
END WATCH
)"));
    useSimulatedTime(0.5f);
    runSteps(3);
    // Three steps of 0.5 give TIME 1.5 s and CLOCK 1.5 / 3600 hours; H's narrow range keeps that
    // small value resolvable.
    EXPECT_NEAR(value(0, "T"), 1.5, 0.0011);
    EXPECT_NEAR(value(0, "H"), 1.5 / 3600.0, 1e-6);
}

TEST_F(SchedulerTest, InitializeAllRunsEveryInitialization) {
    constexpr std::string_view START = R"(
SEGMENT START
LOCAL X (0, 100)
INITIALIZATION
  X = 42 ;
END
END START
)";
    ASSERT_TRUE(load(START, "a.seg"));
    ASSERT_TRUE(load(START, "b.seg"));
    // Overwriting X first shows that initializeAll reruns INITIALIZATION in both segments; 0.01
    // covers scaling on 0..100.
    setValue(0, "X", 1.0f);
    setValue(1, "X", 1.0f);
    system.initializeAll();
    EXPECT_NEAR(value(0, "X"), 42.0, 0.01);
    EXPECT_NEAR(value(1, "X"), 42.0, 0.01);
    EXPECT_TRUE(segment(0).initialized());
}

// Two segments: PLANT counts up its output SPEED; READER copies its input SPEED to SEEN.
constexpr std::string_view PLANT = R"(
%s PLANT
OUT SPEED (0, 32768)
INITIALIZATION
POST_PROCESSING
  SPEED = SPEED + 1 ;
END
END PLANT
)";
constexpr std::string_view READER = R"(
SEGMENT READER
IN SPEED (0, 32768)
OUT SEEN (0, 32768)
INITIALIZATION
POST_PROCESSING
  SEEN = SPEED ;
END
END READER
)";

// Swaps the %s placeholder for the segment keyword, so one text serves as a SIM_SEGMENT or a plain
// SEGMENT.
std::string plantAs(const char* keyword) {
    std::string text(PLANT);
    text.replace(text.find("%s"), 2, keyword);
    return text;
}

// READER's SPEED input is linked to PLANT's SPEED output. With feedback, READER, which runs after
// PLANT, sees PLANT's value from the same step: 3 after three steps.
TEST_F(SchedulerTest, FeedbackServesThisStepsOutputToLaterSegments) {
    ASSERT_TRUE(load(plantAs("SIM_SEGMENT"), "plant.seg"));
    ASSERT_TRUE(load(READER, "reader.seg"));
    ASSERT_TRUE(system.feedback());
    useSimulatedTime(0.06f);
    runSteps(3);
    EXPECT_EQ(value(0, "SPEED"), 3.0f);
    EXPECT_EQ(value(1, "SPEED"), 3.0f);
    EXPECT_EQ(value(1, "SEEN"), 3.0f);
}

// With READER loaded first, it runs before PLANT in each step and so sees the previous step's
// value: 2 while PLANT holds 3.
TEST_F(SchedulerTest, SegmentFedFromALaterSegmentSeesThePreviousStep) {
    ASSERT_TRUE(load(READER, "reader.seg"));
    ASSERT_TRUE(load(plantAs("SIM_SEGMENT"), "plant.seg"));
    useSimulatedTime(0.06f);
    runSteps(3);
    EXPECT_EQ(value(1, "SPEED"), 3.0f);
    EXPECT_EQ(value(0, "SEEN"), 2.0f);
}

// Without feedback, the link exists but does not carry values: the input keeps the 7 set here, and
// SEEN copies it.
TEST_F(SchedulerTest, WithoutFeedbackLinkedInputsKeepTheirOwnValue) {
    ASSERT_TRUE(load(plantAs("SEGMENT"), "plant.seg"));
    ASSERT_TRUE(load(READER, "reader.seg"));
    ASSERT_FALSE(system.feedback());
    ASSERT_EQ(system.runRecord(1).source[0], 0);  // linked all the same
    setValue(1, "SPEED", 7.0f);
    useSimulatedTime(0.06f);
    runSteps(3);
    EXPECT_EQ(value(0, "SPEED"), 3.0f);
    EXPECT_EQ(value(1, "SEEN"), 7.0f);
}

// Inputs named TIME, CLOCK and DATE take the system clock: 4 steps of 0.06 give 0.24 s. CLOCK and
// DATE are in hours and days; DATE's 0..365 range is coarse, hence the 0.02 tolerance.
TEST_F(SchedulerTest, ClockInputsGetTheClockEncodedWithoutClamping) {
    ASSERT_TRUE(load(COUNTER, "counter.seg"));
    ASSERT_TRUE(load(R"(
SEGMENT CLOCKED
IN TIME (0, 0.1)
IN CLOCK (0, 24)
IN DATE (0, 365)
END CLOCKED
)", "clocked.seg"));
    useSimulatedTime(0.06f);
    runSteps(4);
    // TIME 0.24 on a range up to 0.1 encodes beyond 65535 and wraps to 0.04.
    EXPECT_NEAR(value(1, "TIME"), 0.04, 0.0001);
    EXPECT_NEAR(value(1, "CLOCK"), 0.24 / 3600.0, 0.001);
    EXPECT_NEAR(value(1, "DATE"), 0.24 / 86400.0, 0.02);
    // The previous code holds the clock value from step 3, 0.18 s.
    EXPECT_EQ(segment(1).input(0)->previous(), segment(1).input(0)->encode(0.18f));
}

// X low drives Y high and the other way round: two rules.
constexpr std::string_view RULED = R"(
SEGMENT RULED
IN X (0, 10)
OUT Y (0, 10)
SYMBOL LOW (0, 0, 0, 10)
SYMBOL HIGH (0, 10, 10, 10)
IF X IS LOW THEN Y IS HIGH
IF X IS HIGH THEN Y IS LOW
END RULED
)";

// Without timing, the report fails and leaves its fields untouched. With timing on, two steps give
// the zeroed summary checked below, which overwrites the 5.0 put in meanPeriod.
TEST_F(SchedulerTest, TimingReportNeedsTimingAndTwoPeriods) {
    ASSERT_TRUE(load(RULED));
    useSimulatedTime(0.06f);
    TimingReport report;
    report.periods = 99;
    EXPECT_FALSE(system.timingReport(report));
    EXPECT_EQ(report.periods, 99);

    system.setTiming(true);
    system.step();
    clock.advanceHundredths(10);
    system.step();
    report.meanPeriod = 5.0f;
    ASSERT_TRUE(system.timingReport(report));
    EXPECT_EQ(report.periods, 0);  // one period measured
    EXPECT_EQ(report.meanPeriod, 0.0f);
    EXPECT_EQ(report.rulesInferred, 0);
    EXPECT_EQ(report.overallPerRule, 0.0f);
}

// The periods come from the manual clock's advances of 10 and 30 hundredths, not from the
// simulated increment. The deviation is the sample deviation, sqrt(((0.1 − 0.2)² + (0.3 − 0.2)²) /
// 1) ≈ 0.1414. Two rules over three steps give 6 inferred rules, and 0.4 / 6 per rule.
TEST_F(SchedulerTest, TimingReportSummarisesStepPeriods) {
    ASSERT_TRUE(load(RULED));
    useSimulatedTime(0.06f);
    system.setTiming(true);
    system.step();
    clock.advanceHundredths(10);
    system.step();
    clock.advanceHundredths(30);
    system.step();
    TimingReport report;
    ASSERT_TRUE(system.timingReport(report));
    EXPECT_EQ(report.periods, 2);
    EXPECT_NEAR(report.overallTime, 0.4, 1e-5);
    EXPECT_NEAR(report.meanPeriod, 0.2, 1e-5);
    EXPECT_NEAR(report.maximumPeriod, 0.3, 1e-5);
    EXPECT_NEAR(report.minimumPeriod, 0.1, 1e-5);
    EXPECT_NEAR(report.periodDeviation, 0.141421, 1e-4);
    EXPECT_EQ(report.runTime, 0.0f);  // the clock never moved inside a step
    EXPECT_EQ(report.rulesInferred, 6);
    EXPECT_NEAR(report.overallPerRule, 0.4 / 6, 1e-6);
    EXPECT_EQ(report.runPerRule, 0.0f);
}

// Requests a stop of its run loop once a number of steps has been taken.
class StepLimitedSystem final : public ConfiguredSystem {
public:
    using ConfiguredSystem::ConfiguredSystem;
    // Counts each step call, and requests a stop after the stepsLeft-th call, which ends the base
    // run loop.
    void step(int16_t index) override {
        ConfiguredSystem::step(index);
        if (--stepsLeft == 0) requestStop();
    }
    int stepsLeft = 0;
};

// Built by hand because SystemFixture holds a plain ConfiguredSystem. run() is called through a
// SegmentSystem reference so that the base loop drives the overridden step.
TEST(SystemRunTest, BaseRunLoopStepsEverySegmentUntilAStopIsRequested) {
    ManualClock clock;
    testing::CollectingMessageSink messages;
    Settings settings;
    SettingsReader settingsReader(settings, nullptr, &messages, nullptr, nullptr);
    StepLimitedSystem system(clock, messages, settingsReader);
    system.setConsole(nullptr);
    testing::TempDirectory directory;
    ASSERT_TRUE(system.loadFile(directory.writeFile("a.seg", COUNTER)));
    ASSERT_TRUE(system.loadFile(directory.writeFile("b.seg", COUNTER)));
    system.setSimulatedTime(true);
    system.setTimeIncrement(0.5f);
    auto runs = [&](int16_t index) {
        // Like SystemFixture::value, the lookup name carries a trailing space.
        const ScaledValue& value = *system.segment(index)->variable(system.segment(index)->findVariable("RUNS ")).value;
        return value.decode(value.current());
    };
    SegmentSystem& base = system;

    system.stepsLeft = 5;
    base.run();
    EXPECT_EQ(runs(0), 5.0f);
    EXPECT_EQ(runs(1), 5.0f);
    // Five steps of 0.5 s give 2.5, and each segment ran on every step.
    EXPECT_EQ(system.time(), 2.5);
    EXPECT_FALSE(system.stopRequested());  // the request is used up

    system.stepsLeft = 3;
    base.run();
    EXPECT_EQ(runs(0), 8.0f);

    // Both this request and the one used up earlier are cleared when run returns.
    system.requestStop();  // asked before the loop starts: no step at all
    base.run();
    EXPECT_EQ(runs(0), 8.0f);
    EXPECT_FALSE(system.stopRequested());
}

}  // namespace
}  // namespace tavrel
