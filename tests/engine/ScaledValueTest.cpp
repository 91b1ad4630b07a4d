/*
 * Tests ScaledValue, which maps floats in a [minimum, maximum] range onto 16-bit codes, with the
 * range spanning codes 0 to 32768. It keeps a current and a previous code and a changed flag.
 * encode truncates and keeps only the low 16 bits, so values outside the range wrap; assign is the
 * path that clamps. The file also checks code arithmetic clamped to the scale and the truth scale,
 * on which 1.0 is 50000.
 */
#include "engine/ScaledValue.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tavrel {
namespace {

struct EncodeCase {
    float minimum;
    float maximum;
    float x;
    uint16_t code;
};

TEST(ScaledValueTest, EncodesTruncatedAndWrapsOutsideTheRange) {
    // Each code is (x - minimum) / (maximum - minimum) * 32768, truncated toward zero and reduced
    // to 16 bits. For -5 in 0..100 that is -1638.4, giving -1638 and then 63898. For the reversed
    // 100..0 range, x = 25 gives (25 - 100) / -100 = 0.75, so 24576.
    static constexpr EncodeCase CASES[] = {
        {0.0f, 100.0f, 0.0f, 0},        {0.0f, 100.0f, 100.0f, 32768},
        {0.0f, 100.0f, 50.0f, 16384},   {0.0f, 3.0f, 1.0f, 10922},  // 10922.67
        {0.0f, 100.0f, 150.0f, 49152},  {0.0f, 100.0f, 200.0f, 0},  // 65536 wraps
        {0.0f, 100.0f, -5.0f, 63898},   // -1638
        {-10.0f, 10.0f, 10.0f, 32768},  {100.0f, 0.0f, 25.0f, 24576},  // reversed range
        {0.0f, 1.0f, 1.0e30f, 0},       // beyond 32 bits
        {5.0f, 5.0f, 7.0f, 0},          // range of zero width
    };
    for (const EncodeCase& c : CASES) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " x=" << c.x);
        EXPECT_EQ(ScaledValue(c.minimum, c.maximum).encode(c.x), c.code);
    }
}

TEST(ScaledValueTest, DecodesCodesAsUnsigned) {
    const ScaledValue value(0.0f, 100.0f);
    // decode computes minimum + code / 32768 * (maximum - minimum) with the code read unsigned.
    // 65535 gives 199.99695 rather than a negative value, and a range of zero width always gives
    // its minimum.
    EXPECT_FLOAT_EQ(value.decode(16384), 50.0f);
    EXPECT_FLOAT_EQ(value.decode(32768), 100.0f);
    EXPECT_FLOAT_EQ(value.decode(65535), 199.99695f);
    EXPECT_FLOAT_EQ(ScaledValue(-10.0f, 10.0f).decode(8192), -5.0f);
    EXPECT_FLOAT_EQ(ScaledValue(5.0f, 5.0f).decode(1234), 5.0f);
}

// A new value starts at 0.0 held within its range (the nearer end when the
// range lacks 0); zero() stays the wrapped code of 0.0 that gain scales from.
TEST(ScaledValueTest, StartsAtZeroHeldWithinTheRange) {
    // origin is the code of 0.0 before wrapping and zero is its low 16 bits. For 3..10, -3 / 7 *
    // 32768 = -14043.4 truncates to -14043, which wraps to 51493. start is 0.0 clamped into
    // 0..32768, so -30..-10 starts at 32768.
    struct Case {
        float minimum;
        float maximum;
        uint16_t zero;
        int32_t origin;
        uint16_t start;
    };
    static constexpr Case CASES[] = {
        {0.0f, 100.0f, 0, 0, 0},
        {-10.0f, 10.0f, 16384, 16384, 16384},
        {10.0f, 20.0f, 32768, -32768, 0},
        {10.0f, 11.0f, 0, -327680, 0},
        {3.0f, 10.0f, 51493, -14043, 0},
        {-30.0f, -10.0f, 49152, 49152, 32768},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum);
        const ScaledValue value(c.minimum, c.maximum);
        EXPECT_EQ(value.zero(), c.zero);
        EXPECT_EQ(value.current(), c.start);
        EXPECT_EQ(value.previous(), c.start);
        EXPECT_EQ(value.origin(), c.origin);
        // A new value always reports a change.
        EXPECT_TRUE(value.changed());
    }
}

// set first moves the old current code into previous, even when the code is the same. It returns
// and flags true only when the code differs. settle(false) clears the flag and leaves previous
// alone; settle(true) also makes previous equal to current.
TEST(ScaledValueTest, SetKeepsThePreviousCodeAndFlagsOnlyAChange) {
    ScaledValue value(0.0f, 100.0f);
    // Clears the flag a new value starts with, so the next check sees only what set(100) did.
    value.settle(false);
    EXPECT_TRUE(value.set(100));
    EXPECT_TRUE(value.changed());
    EXPECT_EQ(value.previous(), 0);

    value.settle(false);
    EXPECT_FALSE(value.changed());
    EXPECT_EQ(value.previous(), 0);
    EXPECT_FALSE(value.set(100));  // same code: no change, yet previous follows
    EXPECT_FALSE(value.changed());
    EXPECT_EQ(value.previous(), 100);

    value.set(200);
    value.settle(true);
    EXPECT_EQ(value.previous(), 200);
    EXPECT_EQ(value.current(), 200);
}

TEST(ScaledValueTest, AssignClampsToTheRange) {
    ScaledValue value(0.0f, 100.0f);
    value.assign(150.0f);
    // 150 clamps to 32768, whereas encode would wrap it to 49152.
    EXPECT_EQ(value.current(), 32768);
    value.assign(-5.0f);
    EXPECT_EQ(value.current(), 0);
    value.assign(25.0f);
    EXPECT_EQ(value.current(), 8192);
}

// The sum is capped at 32768 even when 16 bits would wrap. The difference stops at 0, but an
// operand above 32768 passes through, as 65000 - 1000 gives 64000.
TEST(ScaledValueTest, ClampedArithmetic) {
    struct Case {
        uint16_t a;
        uint16_t b;
        uint16_t sum;
        uint16_t difference;
    };
    static constexpr Case CASES[] = {
        {30000, 5000, 32768, 25000},
        {65000, 1000, 32768, 64000},  // never wraps past the maximum
        {19988, 49152, 32768, 0},
        {100, 100, 200, 0},
        {100, 200, 300, 0},
        {32767, 1, 32768, 32766},
        {0, 0, 0, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(ScaledValue::addClamped(c.a, c.b), c.sum);
        EXPECT_EQ(ScaledValue::subtractClamped(c.a, c.b), c.difference);
    }
}

TEST(ScaledValueTest, TruthScale) {
    struct Case {
        float x;
        uint16_t truth;
    };
    // toTruth multiplies by 50000, truncates and keeps the low 16 bits. So 1.5 gives 75000 - 65536
    // = 9464, and -0.1 gives -5000, which is 60536.
    static constexpr Case CASES[] = {
        {1.0f, 50000}, {0.5f, 25000},  {0.0f, 0}, {1.25f, 62500},
        {1.5f, 9464},  // 75000 keeps its low 16 bits
        {-0.1f, 60536},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(toTruth(c.x), c.truth);
    }
    EXPECT_FLOAT_EQ(fromTruth(25000), 0.5f);
    // fromTruth divides by 50000: 65535 / 50000 = 1.3107.
    EXPECT_FLOAT_EQ(fromTruth(65535), 1.3107f);
}

TEST(ScaledValueTest, CopiesEveryField) {
    ScaledValue original(-10.0f, 10.0f);
    original.set(1000);
    original.settle(false);
    original.set(2000);
    // The copy must carry range, current and previous codes, zero and the changed flag.
    const ScaledValue copy = original;
    EXPECT_EQ(copy.minimum(), -10.0f);
    EXPECT_EQ(copy.maximum(), 10.0f);
    EXPECT_EQ(copy.current(), 2000);
    EXPECT_EQ(copy.previous(), 1000);
    EXPECT_EQ(copy.zero(), 16384);
    EXPECT_TRUE(copy.changed());
}

}  // namespace
}  // namespace tavrel
