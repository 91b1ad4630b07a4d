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

// Exact edges run from foot to shoulder: the slope is truth * 65536 / width
// rounded up, a degree the product shifted right by 16. Degrees worked out
// by hand; the truncated column is what the same shape gives without.
TEST(FuzzySetTest, ExactEdgesReachTheirFootAndShoulder) {
    struct Case {
        const char* shape;
        uint16_t below, low, high, above, truth;
        uint32_t rise, fall;  // exact slopes
        std::vector<DegreeCase> exact;
        std::vector<DegreeCase> truncated;
    };
    const Case cases[] = {
        {"triangle", 0, 16384, 16384, 32768, 50000, 200000, 200000,
         {{1, 3}, {8192, 25000}, {16383, 49996}, {16384, 50000}, {24576, 25000}, {32767, 4}, {32768, 0}},
         {{1, 3}, {8192, 24576}, {16383, 49149}, {16384, 50000}, {24576, 25424}, {32767, 851}, {32768, 848}}},
        // Full truth over 80 % of the range: truncated, 0.476 of it is left at the foot.
        {"wide falling edge", 0, 0, 0, 26214, 50000, 0, 125002,
         {{0, 50000}, {13107, 25000}, {26213, 2}, {26214, 0}, {26215, 0}},
         {{0, 50000}, {13107, 36893}, {26214, 23786}, {26215, 0}}},
        {"truncated to slope 0", 0, 30000, 30000, 30000, 20000, 43691, 0,
         {{15000, 10000}, {29999, 19999}, {30000, 20000}},
         {{15000, 0}, {29999, 0}, {30000, 20000}}},
        {"wrapped, wrapped core", 60000, 65000, 1000, 5000, 50000, 655360, 819200,
         {{60000, 0}, {62000, 20000}, {65000, 50000}, {1000, 50000}, {3000, 25000}, {5000, 0}, {5001, 0}},
         {{60000, 0}, {62000, 20000}, {65000, 50000}, {1000, 50000}, {3000, 26000}, {5000, 2000}, {5001, 0}}},
        // The largest products: truth 65535 over widths 1 and 65535 stay within 32 bits.
        {"steepest", 0, 1, 1, 2, 65535, 65535u << 16, 65535u << 16,
         {{0, 0}, {1, 65535}, {2, 0}}, {{0, 0}, {1, 65535}, {2, 0}}},
        {"widest", 0, 65535, 65535, 65535, 65535, 65536, 0,
         {{1, 1}, {32768, 32768}, {65534, 65534}, {65535, 65535}}, {{1, 1}, {65534, 65534}}},
    };
    ScaledValue value(0.0f, 100.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        FuzzySet exact(&value, c.below, c.low, c.high, c.above, c.truth, 0, EdgeMode::EXACT);
        EXPECT_EQ(exact.edgeMode(), EdgeMode::EXACT);
        if (c.rise != 0) {
            EXPECT_EQ(exact.riseSlope(), c.rise);
        }
        if (c.fall != 0) {
            EXPECT_EQ(exact.fallSlope(), c.fall);
        }
        expectDegrees(exact, value, c.exact);
        FuzzySet truncated(&value, c.below, c.low, c.high, c.above, c.truth, 0);
        EXPECT_EQ(truncated.edgeMode(), EdgeMode::TRUNCATED);
        expectDegrees(truncated, value, c.truncated);
    }
}

// A copy and a new shape keep the set's edge mode.
TEST(FuzzySetTest, CopyAndReshapeKeepExactEdges) {
    ScaledValue value(0.0f, 100.0f);
    FuzzySet original(&value, 0, 100, 100, 200, 50000, 0, EdgeMode::EXACT);
    FuzzySet copy(original);
    copy.setShape(0, 30000, 30000, 30000, 20000, 0);
    EXPECT_EQ(copy.edgeMode(), EdgeMode::EXACT);
    expectDegrees(copy, value, {{15000, 10000}});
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
