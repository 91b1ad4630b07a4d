/*
 * Tests ManualClock: a set time advanced by hundredths wraps past midnight, and sleeping moves the
 * clock forward and counts the seconds slept instead of waiting.
 */
#include "core/Clock.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(ManualClockTest, AdvancesAndWrapsAtMidnight) {
    ManualClock clock;
    clock.setTime({23, 59, 59, 90});
    // 23:59:59.90 plus 25 hundredths is 24:00:00.15, which wraps to 00:00:00.15.
    clock.advanceHundredths(25);
    const TimeOfDay time = clock.timeOfDay();
    EXPECT_EQ(time.hour, 0);
    EXPECT_EQ(time.minute, 0);
    EXPECT_EQ(time.second, 0);
    EXPECT_EQ(time.hundredths, 15);
}

TEST(ManualClockTest, SleepingMovesTimeWithoutWaiting) {
    ManualClock clock;
    clock.setTime({10, 0, 0, 0});
    // 90 seconds from 10:00:00.00 lands on 10:01:30, so minute is 1 and second is 30.
    clock.sleepSeconds(90);
    EXPECT_EQ(clock.secondsSlept(), 90u);
    EXPECT_EQ(clock.timeOfDay().minute, 1);
    EXPECT_EQ(clock.timeOfDay().second, 30);
}

}  // namespace
}  // namespace tavrel
