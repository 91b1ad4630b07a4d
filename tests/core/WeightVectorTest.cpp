/*
 * Checks RandomGenerator, which gives a sequence of values from 0 to MAXIMUM that repeats for the
 * same seed. Also checks WeightVector, which picks an index at random in proportion to 16-bit
 * weights that all start at 1. choose returns an empty optional when the weights sum to zero,
 * including a sum that wraps around in 16 bits.
 */
#include "core/WeightVector.h"

#include <gtest/gtest.h>

#include <array>

#include "core/RandomGenerator.h"

namespace tavrel {
namespace {

TEST(RandomGeneratorTest, StaysWithinFifteenBitsAndRepeatsFromItsSeed) {
    RandomGenerator first(42);
    RandomGenerator second(42);
    for (int i = 0; i < 10000; ++i) {
        const int16_t value = first.next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, RandomGenerator::MAXIMUM);
        // Two generators with seed 42 must agree on every one of the 10000 draws.
        ASSERT_EQ(value, second.next());
    }
}

TEST(RandomGeneratorTest, DifferentSeedsGiveDifferentSequences) {
    RandomGenerator first(1);
    RandomGenerator second(2);
    int equal = 0;
    for (int i = 0; i < 100; ++i) equal += first.next() == second.next();
    // Up to 9 coincidental matches in 100 draws are allowed.
    EXPECT_LT(equal, 10);
}

TEST(WeightVectorTest, NeverChoosesAZeroWeightAndFollowsTheWeights) {
    WeightVector weights(4);
    weights.set(0, 0);
    weights.set(1, 1);
    weights.set(2, 3);
    weights.set(3, 0);
    // Index 7 lies beyond length 4, so the counts array needs only four slots.
    weights.set(7, 9);  // outside: ignored
    RandomGenerator random(7);
    std::array<int, 4> counts{};
    for (int i = 0; i < 4000; ++i) {
        const std::optional<int> chosen = weights.choose(random);
        ASSERT_TRUE(chosen.has_value());
        ++counts[*chosen];
    }
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[3], 0);
    // Weights 1 and 3 should give about three times as many picks of index 2; over 4000 draws, 0.4
    // of slack allows for chance.
    EXPECT_NEAR(counts[2] / double(counts[1]), 3.0, 0.4);
}

TEST(WeightVectorTest, ZeroSumIsNoChoice) {
    WeightVector allZero(3);
    for (int i = 0; i < 3; ++i) allZero.set(i, 0);
    RandomGenerator random(1);
    EXPECT_FALSE(allZero.choose(random).has_value());

    WeightVector wrapsToZero(2);  // 16-bit sum of 0x8000 + 0x8000 is 0
    wrapsToZero.set(0, 0x8000);
    wrapsToZero.set(1, 0x8000);
    EXPECT_FALSE(wrapsToZero.choose(random).has_value());
}

TEST(WeightVectorTest, EveryWeightStartsAtOne) {
    WeightVector weights(6);
    for (int i = 0; i < weights.length(); ++i) EXPECT_EQ(weights.weight(i), 1);
}

TEST(WeightVectorTest, AnIndexOutsideTheArrayReadsAsZero) {
    WeightVector weights(3);
    for (const int index : {-1, 3, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(weights.weight(index), 0);
    }
    // A negative length gives a vector with no entries, so even index 0 reads as zero.
    EXPECT_EQ(WeightVector(-2).weight(0), 0);
}

}  // namespace
}  // namespace tavrel
