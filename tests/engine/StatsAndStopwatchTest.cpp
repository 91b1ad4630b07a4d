/*
 * Tests RunningStats, which keeps the count, sum, sum of squares, extremes and last value of the
 * floats added to it, and works out a standard deviation only when asked. It also tests
 * CountedStats, which counts the samples flagged as hits, and Stopwatch, which adds up running
 * time read from a Clock. ManualClock lets the stopwatch tests set and advance the time in
 * hundredths of a second, including across midnight.
 */
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "engine/RunningStats.h"
#include "engine/Stopwatch.h"

namespace tavrel {
namespace {

TEST(RunningStatsTest, StartsWithExtremesThatAnySampleReplaces) {
    RunningStats stats;
    // The starting extremes lie beyond any expected sample, so the first add replaces both.
    EXPECT_EQ(stats.maximum(), -300000000.0f);
    EXPECT_EQ(stats.minimum(), 300000000.0f);
    stats.add(-4.0f);
    stats.add(7.5f);
    stats.add(1.0f);
    EXPECT_EQ(stats.count(), 3);
    EXPECT_DOUBLE_EQ(stats.sum(), 4.5);
    EXPECT_DOUBLE_EQ(stats.sumOfSquares(), 16.0 + 56.25 + 1.0);
    EXPECT_EQ(stats.minimum(), -4.0f);
    EXPECT_EQ(stats.maximum(), 7.5f);
    EXPECT_EQ(stats.last(), 1.0f);
}

TEST(RunningStatsTest, DeviationNeedsTwoSamplesAndNeverGoesNegative) {
    RunningStats stats;
    stats.computeDeviation();
    EXPECT_EQ(stats.standardDeviation(), 0.0f);
    stats.add(1.0f);
    stats.computeDeviation();
    EXPECT_EQ(stats.standardDeviation(), 0.0f);
    stats.add(2.0f);
    stats.add(3.0f);
    // The sample form: sum of squares 14 and sum 6 give (14 - 36 / 3) / (3 - 1) = 1. Fewer than
    // two samples give 0.
    stats.computeDeviation();
    EXPECT_FLOAT_EQ(stats.standardDeviation(), 1.0f);
    stats.add(2.0f);  // one sample more keeps the old deviation until recomputed
    EXPECT_FLOAT_EQ(stats.standardDeviation(), 1.0f);

    RunningStats equal;  // rounding may make the variance a hair below zero
    for (int i = 0; i < 10; ++i) equal.add(0.1f);
    equal.computeDeviation();
    EXPECT_EQ(equal.standardDeviation(), 0.0f);
}

TEST(CountedStatsTest, CountsHitsAlongsideTheSamples) {
    CountedStats stats;
    stats.add(1.0f, true);
    stats.add(2.0f, false);
    // A sample added without a flag counts as a miss.
    stats.add(3.0f);
    EXPECT_EQ(stats.hits(), 1);
    EXPECT_EQ(stats.count(), 3);
}

TEST(StopwatchTest, TimeHelpers) {
    EXPECT_FLOAT_EQ(secondsOfDay({0, 0, 0, 0}), 0.0f);
    // hours * 3600 + minutes * 60 + seconds + hundredths / 100: 3600 + 120 + 3 + 0.45.
    EXPECT_FLOAT_EQ(secondsOfDay({1, 2, 3, 45}), 3723.45f);
    EXPECT_FLOAT_EQ(secondsOfDay({23, 59, 59, 99}), 86399.99f);

    struct Case {
        uint8_t month;
        uint8_t day;
        int16_t dayOfYear;
    };
    // In 2024, February 29 and March 1 both give 60, so the day count adds no leap day. A month of
    // 0 or 13 adds nothing to the day.
    static constexpr Case CASES[] = {
        {1, 1, 1}, {2, 29, 60}, {3, 1, 60}, {12, 31, 365}, {0, 5, 5}, {13, 5, 5},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << int{c.month} << "/" << int{c.day});
        EXPECT_EQ(dayOfYear({2024, c.month, c.day}), c.dayOfYear);
    }
}

TEST(StopwatchTest, AccumulatesRunningTime) {
    ManualClock clock;
    clock.setTime({10, 0, 0, 0});
    Stopwatch watch(clock);
    watch.start();
    clock.advanceHundredths(150);
    // Both elapsed and read give the 150 hundredths of the running interval.
    EXPECT_FLOAT_EQ(watch.elapsed(), 1.5f);
    EXPECT_FLOAT_EQ(watch.read(), 1.5f);
    EXPECT_FLOAT_EQ(watch.stop(), 1.5f);
    EXPECT_FALSE(watch.running());

    clock.advanceHundredths(1000);  // stopped: not counted
    EXPECT_FLOAT_EQ(watch.read(), 1.5f);
    // Stopping again while stopped adds nothing and returns the total so far.
    EXPECT_FLOAT_EQ(watch.stop(), 1.5f);
    watch.start();
    clock.advanceHundredths(250);
    // A second interval adds to the first: 1.5 + 2.5 = 4.0.
    EXPECT_FLOAT_EQ(watch.read(), 4.0f);
    EXPECT_FLOAT_EQ(watch.stop(), 4.0f);
    watch.resetAccumulated();
    EXPECT_FLOAT_EQ(watch.read(), 0.0f);
}

TEST(StopwatchTest, RunsAcrossMidnight) {
    ManualClock clock;
    clock.setTime({23, 59, 59, 50});
    Stopwatch watch(clock);
    watch.start();
    // From 23:59:59.50, advancing 125 hundredths passes midnight, yet the elapsed time must stay
    // positive at about 1.25 seconds.
    clock.advanceHundredths(125);
    EXPECT_NEAR(watch.elapsed(), 1.25f, 0.01f);
}

}  // namespace
}  // namespace tavrel
