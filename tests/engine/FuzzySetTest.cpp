#include "engine/FuzzySet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/ScaledValue.h"

namespace tavrel {
namespace {

struct DegreeCase {
    uint16_t v;
    uint16_t degree;
};

void expectDegrees(FuzzySet& set, ScaledValue& value, const std::vector<DegreeCase>& cases) {
    for (const DegreeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "v=" << c.v);
        value.set(c.v);
        EXPECT_EQ(set.membership(), c.degree);
        EXPECT_EQ(set.degree(), c.degree);
    }
}

TEST(FuzzySetTest, TriangleWithTruncatedSlopes) {
    ScaledValue value(0.0f, 100.0f);
    FuzzySet set(&value, 0, 16384, 16384, 32768, 50000, 16384);
    EXPECT_EQ(set.riseSlope(), 3);
    EXPECT_EQ(set.fallSlope(), 3);
    EXPECT_FALSE(set.wraps());
    EXPECT_EQ(set.degree(), 50000);  // a new set starts at its truth
    expectDegrees(set, value,
                  {{0, 0}, {1, 3}, {8192, 24576}, {16383, 49149}, {16384, 50000},
                   {24576, 25424}, {32768, 848}, {32769, 0}, {65535, 0}});
}

TEST(FuzzySetTest, EdgesOfOrdinarySets) {
    ScaledValue value(0.0f, 100.0f);
    // Left shoulder at the foot: full truth from the foot.
    FuzzySet shoulder(&value, 1000, 1000, 5000, 6000, 50000, 0);
    expectDegrees(shoulder, value, {{999, 0}, {1000, 50000}, {5000, 50000}, {5500, 25000}});
    // A wide edge with a small truth: slope 1 reaches 29999 and jumps to the truth.
    FuzzySet wide(&value, 0, 30000, 30000, 30000, 50000, 0);
    EXPECT_EQ(wide.riseSlope(), 1);
    expectDegrees(wide, value, {{29999, 29999}, {30000, 50000}});
    // Slope 0: degree 0 on the whole edge.
    FuzzySet flat(&value, 0, 30000, 30000, 30000, 20000, 0);
    expectDegrees(flat, value, {{29999, 0}, {30000, 20000}});
}

TEST(FuzzySetTest, ShapeChangeKeepsASlopeWhoseEdgeHasNoWidth) {
    ScaledValue value(0.0f, 100.0f);
    FuzzySet set(&value, 0, 1000, 2000, 3000, 50000, 0);
    set.setDegree(7);
    set.setShape(500, 500, 2000, 2100, 50000, 1234);
    EXPECT_EQ(set.riseSlope(), 50);  // kept from the old shape, never used
    EXPECT_EQ(set.fallSlope(), 500);
    EXPECT_EQ(set.degree(), 50000);
    EXPECT_EQ(set.center(), 1234);
}

TEST(FuzzySetTest, WrappedSetWithWrappedCore) {
    ScaledValue value(0.0f, 100.0f);
    FuzzySet set(&value, 60000, 65000, 1000, 5000, 50000, 0);
    EXPECT_TRUE(set.wraps());
    EXPECT_EQ(set.riseSlope(), 10);
    EXPECT_EQ(set.fallSlope(), 12);
    expectDegrees(set, value,
                  {{59999, 0}, {60000, 0}, {62000, 20000}, {65000, 50000}, {0, 50000},
                   {1000, 50000}, {3000, 26000}, {5000, 2000}, {5001, 0}, {30000, 0}});
}

// A left shoulder whose foot lies below the variable's minimum: the foot
// wraps to 49152 while the core and the right edge stay in the range. The
// right edge still falls.
TEST(FuzzySetTest, WrappedShoulderKeepsItsRightEdge) {
    ScaledValue value(-100.0f, 100.0f);
    FuzzySet set(&value, value.encode(-200.0f), value.encode(-100.0f), value.encode(-20.0f),
                 value.encode(0.0f), 50000, 0);
    ASSERT_EQ(set.below(), 49152);
    ASSERT_EQ(set.low(), 0);
    ASSERT_EQ(set.high(), 13107);
    ASSERT_EQ(set.above(), 16384);
    EXPECT_TRUE(set.wraps());
    EXPECT_EQ(set.fallSlope(), 15);
    expectDegrees(set, value,
                  {{0, 50000}, {13107, 50000}, {15000, 50000 - 1893 * 15},
                   {16384, 50000 - 3277 * 15}, {16385, 0}, {32768, 0}});
}

TEST(FuzzySetTest, CenterOfTheTrapezoid) {
    struct Case {
        uint16_t below;
        uint16_t low;
        uint16_t high;
        uint16_t above;
        uint16_t truth;
        uint16_t center;
    };
    static constexpr Case CASES[] = {
        {0, 10000, 20000, 30000, 50000, 15000},    // symmetric: the midpoint
        {0, 0, 10000, 30000, 50000, 10428},        // right triangle edge at 1/sqrt(2)
        {0, 20000, 30000, 30000, 50000, 19571},    // mirrored
        {0, 0, 0, 30000, 50000, 8786},             // triangle only
        {0, 0, 10000, 30000, 0, 15000},            // no height: the midpoint
        {60000, 64000, 1000, 5000, 50000, 65268},  // symmetric, wrapped
        {60536, 60536, 5000, 25000, 50000, 5428},  // 0, 0, 10000, 30000 shifted by -5000
        {65535, 65535, 65535, 65535, 50000, 65535},
    };
    ScaledValue value(0.0f, 100.0f);
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << c.below << " " << c.low << " " << c.high << " "
                                        << c.above << " truth " << c.truth);
        FuzzySet set(&value, c.below, c.low, c.high, c.above, c.truth, 0);
        set.computeCenter();
        EXPECT_EQ(set.center(), c.center);
    }
}

TEST(FuzzySetTest, CenterMovesFromTheVariablesValueWithinTheRange) {
    ScaledValue value(0.0f, 100.0f);
    FuzzySet set(&value, 0, 0, 0, 0, 50000, 100);
    value.set(30000);
    set.raiseCenter(5000);
    EXPECT_EQ(set.center(), 32768);
    set.raiseCenter(100);
    EXPECT_EQ(set.center(), 30100);
    value.set(3000);
    set.lowerCenter(5000);
    EXPECT_EQ(set.center(), 0);
    set.lowerCenter(1000);
    EXPECT_EQ(set.center(), 2000);
}

TEST(FuzzySetTest, CopyIsIndependentButSharesTheValue) {
    ScaledValue value(0.0f, 100.0f);
    FuzzySet original(&value, 60000, 65000, 1000, 5000, 40000, 777);
    value.set(62000);
    original.membership();
    FuzzySet copy(original);
    EXPECT_EQ(copy.value(), &value);
    EXPECT_EQ(copy.below(), 60000);
    EXPECT_EQ(copy.low(), 65000);
    EXPECT_EQ(copy.high(), 1000);
    EXPECT_EQ(copy.above(), 5000);
    EXPECT_EQ(copy.truth(), 40000);
    EXPECT_EQ(copy.center(), 777);
    EXPECT_EQ(copy.riseSlope(), original.riseSlope());
    EXPECT_EQ(copy.fallSlope(), original.fallSlope());
    EXPECT_TRUE(copy.wraps());
    EXPECT_EQ(copy.degree(), original.degree());
    original.setShape(0, 1, 2, 3, 50000, 5);
    EXPECT_EQ(copy.center(), 777);
}

}  // namespace
}  // namespace tavrel
