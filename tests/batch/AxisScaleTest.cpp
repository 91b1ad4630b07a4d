/*
 * Tests AxisScale, which turns a data range into axis ends and a tick step. rounded widens the
 * range outward to round ticks, so its low and high are themselves ticks. span keeps the data ends
 * and places only the round ticks that fall between them. The cases cover widening a constant
 * range, ends given in either order, an exact zero tick and non-finite input.
 */
#include "batch/AxisScale.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrel {
namespace {

TEST(AxisScaleTest, RoundedAxesEndOnTicks) {
    struct Case {
        double minimum, maximum;
        int maxTicks;
        double low, high, step;
    };
    // For 13.9 to 21.3 the step is 5, and the ends round outward to the multiples 10 and 25. A
    // constant 1000 is widened by a tenth of itself, to 900 and 1100.
    const Case cases[] = {
        {0.0, 30.0, 3, 0.0, 30.0, 10.0},
        {0.0, 31.0, 3, 0.0, 40.0, 20.0},
        {13.9, 21.3, 3, 10.0, 25.0, 5.0},
        {-1.99, 1.6, 3, -2.0, 2.0, 2.0},
        {0.0, 1.0, 3, 0.0, 1.0, 0.5},
        {5.0, 5.0, 3, 4.0, 6.0, 1.0},        // a constant is widened by 1
        {0.0, 0.0, 3, -1.0, 1.0, 1.0},
        {1000.0, 1000.0, 4, 900.0, 1100.0, 50.0},  // or by a tenth of its size
        {21.0, 13.0, 3, 10.0, 25.0, 5.0},    // ends in either order
        {0.001, 0.004, 3, 0.001, 0.004, 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.minimum << " to " << c.maximum);
        const AxisScale scale = AxisScale::rounded(c.minimum, c.maximum, c.maxTicks);
        EXPECT_NEAR(scale.low, c.low, 1e-12);
        EXPECT_NEAR(scale.high, c.high, 1e-12);
        EXPECT_NEAR(scale.step, c.step, 1e-12);
        EXPECT_NEAR(scale.tick(0), c.low, 1e-12);
        // The last tick must coincide with high, with a looser tolerance than the ends themselves
        // are checked with.
        EXPECT_NEAR(scale.tick(scale.tickCount() - 1), c.high, 1e-9);
    }
}

TEST(AxisScaleTest, SpanKeepsTheDataEndsAndTicksInside) {
    // The data ends 0.06 and 42 stay as low and high. With step 10, the round ticks inside them
    // are 10, 20, 30 and 40, which is four.
    const AxisScale scale = AxisScale::span(0.06, 42.0, 6);
    EXPECT_EQ(scale.low, 0.06);
    EXPECT_EQ(scale.high, 42.0);
    EXPECT_EQ(scale.step, 10.0);
    ASSERT_EQ(scale.tickCount(), 4);
    EXPECT_EQ(scale.tick(0), 10.0);
    EXPECT_EQ(scale.tick(3), 40.0);
    // fraction gives a value's position between low and high: (21.03 - 0.06) / (42 - 0.06) = 20.97
    // / 41.94 = 0.5.
    EXPECT_DOUBLE_EQ(scale.fraction(21.03), 0.5);
}

TEST(AxisScaleTest, TickNearZeroIsZero) {
    const AxisScale scale = AxisScale::rounded(-0.3, 0.3, 3);
    bool sawZero = false;
    // The tick near zero must be exactly 0.0, not a tiny leftover of floating-point arithmetic.
    for (int i = 0; i < scale.tickCount(); ++i) sawZero |= scale.tick(i) == 0.0;
    EXPECT_TRUE(sawZero);
}

TEST(AxisScaleTest, NonFiniteDataGivesAUsableAxis) {
    // An infinite end must still give an axis with low below high and at least two ticks.
    const AxisScale scale = AxisScale::rounded(std::numeric_limits<double>::infinity(), 1.0, 3);
    EXPECT_LT(scale.low, scale.high);
    EXPECT_GT(scale.tickCount(), 1);
}

}  // namespace
}  // namespace tavrel
