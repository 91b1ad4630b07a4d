/*
 * Exercises GeneString through its public calls: cloning, the retry limit of breed, mutation and
 * crossover children, and the method names. The fixture seeds its RandomGenerator with a fixed
 * value and collects the channel's output, so the tests can check the log lines breed writes.
 * RejectedString fails every validation, so breed can never accept a child and must use up its
 * attempts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapt/GeneContext.h"
#include "adapt/GeneString.h"
#include "tests/adapt/CollectingChannel.h"

namespace tavrel {
namespace {

using Bytes = std::vector<uint8_t>;

// A string whose validation always fails.
class RejectedString : public GeneString {
public:
    using GeneString::GeneString;
    // Returning false rejects every child breed builds. Breed therefore keeps retrying until its
    // limit and falls back to a plain clone.
    bool validate() override { return false; }
    std::unique_ptr<GeneString> clone() const override {
        // The clone is built as a RejectedString, so the copy keeps the rejecting validate
        // override.
        return std::unique_ptr<GeneString>(new RejectedString(*this));
    }
};

struct GeneStringTest : ::testing::Test {
    // A fixed seed makes the random choices of method, variant and position the same on every run.
    RandomGenerator random{12345};
    testing::CollectingChannel channel;
    GeneContext context{random, &channel};
};

TEST_F(GeneStringTest, CopyCarriesBytesScoreAndMethodWithTheNextGeneration) {
    const Bytes bytes{1, 2, 3};
    GeneString parent(context, bytes);
    parent.setScore(0.5f);
    parent.setGeneration(4);
    parent.setEvaluated(true);
    parent.setMethod(GeneString::MUTATE);
    const auto copy = parent.clone();
    EXPECT_TRUE(copy->sameBytes(parent));
    EXPECT_EQ(copy->score(), 0.5f);
    // Clone makes the child one generation on from its parent, so 4 becomes 5. It also clears the
    // evaluated flag and sets both positions to -1, while keeping the score and the method.
    EXPECT_EQ(copy->generation(), 5);
    EXPECT_FALSE(copy->evaluated());
    EXPECT_EQ(copy->pos1(), -1);
    EXPECT_EQ(copy->pos2(), -1);
    EXPECT_EQ(copy->method(), GeneString::MUTATE);
}

TEST_F(GeneStringTest, BreedGivesUpAfterNineAttemptsWithACloneNamedClone) {
    const Bytes bytes{1, 2, 3, 4};
    RejectedString parent(context, bytes);
    int16_t counter = 0;
    // Breed advances the counter passed to it on each attempt, so the caller can see how many
    // attempts were spent.
    const auto child = parent.breed(counter);
    EXPECT_EQ(counter, GeneString::MAX_BREED_CALLS);
    EXPECT_EQ(child->methodName(), "CLONE");
    EXPECT_TRUE(child->sameBytes(parent));
    EXPECT_FALSE(child->evaluated());
    ASSERT_FALSE(channel.lines.empty());
    // Giving up is the last thing written to the channel.
    EXPECT_EQ(channel.lines.back(), "Exceeded max iteration");
}

TEST_F(GeneStringTest, ALengthOneStringNeverSurvivesSwapOrReorder) {
    // Only mutation, and only the two variants that cannot change one byte.
    context.methodWeights.set(1, 0);
    context.methodWeights.set(2, 0);
    // With the two one-byte variants weighted out, only swap and reorder remain, and on a single
    // byte they cannot change anything. Every attempt fails, so the result is the clone.
    context.mutationWeights.set(GeneString::ONE_POINT_MUTATE, 0);
    context.mutationWeights.set(GeneString::SHIFT_VALUE, 0);
    const Bytes bytes{42};
    GeneString parent(context, bytes);
    int16_t counter = 0;
    const auto child = parent.breed(counter);
    EXPECT_EQ(child->methodName(), "CLONE");
    EXPECT_EQ(counter, GeneString::MAX_BREED_CALLS);
}

TEST_F(GeneStringTest, TheBaseUserMethodMakesNoChildSoTheAttemptIsRepeated) {
    // Zeroing weights 0 and 1 leaves method 2 as the only choice. The base class's version logs
    // "User_method" and returns no child.
    context.methodWeights.set(0, 0);
    context.methodWeights.set(1, 0);
    const Bytes bytes{1, 2};
    GeneString parent(context, bytes);
    int16_t counter = 0;
    EXPECT_EQ(parent.breed(counter)->methodName(), "CLONE");
    // The base class logs once per attempt, so the count equals the number of attempts made.
    EXPECT_EQ(std::count(channel.lines.begin(), channel.lines.end(), "User_method"), 9);
}

TEST_F(GeneStringTest, MutatedChildDiffersAndRecordsItsPositions) {
    context.methodWeights.set(1, 0);
    context.methodWeights.set(2, 0);
    const Bytes bytes{10, 20, 30, 40, 50, 60, 70, 80};
    GeneString parent(context, bytes);
    // The variant and positions are random, so 50 rounds cover the variants. A round whose
    // attempts all failed returns a clone, which is skipped.
    for (int round = 0; round < 50; ++round) {
        int16_t counter = 0;
        const auto child = parent.breed(counter);
        if (child->method() == GeneString::CLONE) continue;
        EXPECT_FALSE(child->sameBytes(parent));
        EXPECT_GE(child->pos1(), 0);
        // Only the two-point variants record a second position; the others leave pos2 at -1.
        const bool twoPositions = child->sub() == GeneString::TWO_POINT_SWAP ||
                                  child->sub() == GeneString::TWO_POINT_REORDER;
        EXPECT_EQ(child->pos2() >= 0, twoPositions) << child->methodName();
    }
}

TEST_F(GeneStringTest, CrossoverOfUnequalLengthsTouchesOnlyTheCommonPart) {
    const Bytes longer{1, 2, 3, 4, 5, 6};
    const Bytes shorter{11, 12, 13, 14};
    context.crossoverWeights.set(GeneString::UNIFORM_CROSSOVER, 0);
    context.crossoverWeights.set(GeneString::ORDER_CROSSOVER, 0);
    GeneString parent(context, longer);
    GeneString mate(context, shorter);
    parent.setMethod(GeneString::CROSSOVER);
    for (int round = 0; round < 100; ++round) {
        // The mate is four bytes long, so only indices 0 to 3 are shared. Bytes 5 and 6 at indices
        // 4 and 5 must pass through from the longer parent, and pos2 stays at or below 3.
        const auto child = parent.crossover(mate);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->length(), 6);
        EXPECT_EQ(child->bytes()[4], 5);
        EXPECT_EQ(child->bytes()[5], 6);
        EXPECT_LE(child->pos2(), 3);
        // Crossover also stamps the mate with the method and sub-variant used.
        EXPECT_EQ(mate.method(), GeneString::CROSSOVER);
        EXPECT_EQ(mate.sub(), GeneString::TWO_POINT_CROSSOVER);
    }
}

TEST_F(GeneStringTest, CrossoverWithAnEmptyStringMakesNoChild) {
    const Bytes bytes{1, 2};
    GeneString parent(context, bytes);
    GeneString empty(context, {});
    // An empty mate leaves nothing to exchange, so crossover returns null rather than a child.
    EXPECT_EQ(parent.crossover(empty), nullptr);
}

TEST_F(GeneStringTest, MethodNames) {
    const struct {
        uint8_t method;
        int16_t sub;
        const char* name;
    } cases[] = {
        {GeneString::CLONE, 0, "CLONE"},
        {GeneString::MUTATE, 0, "TWO_POINT_SWAP"},
        {GeneString::MUTATE, 3, "TWO_POINT_REORDER"},
        {GeneString::CROSSOVER, 1, "UNIFORM_CROSSOVER"},
        {GeneString::CROSSOVER, 2, "ORDER_CROSSOVER"},
    };
    // The name does not depend on the bytes, so a single byte is enough.
    const Bytes bytes{1};
    for (const auto& c : cases) {
        GeneString gene(context, bytes);
        gene.setMethod(c.method);
        gene.setSub(c.sub);
        EXPECT_EQ(gene.methodName(), c.name) << int(c.method) << "/" << c.sub;
    }
}

}  // namespace
}  // namespace tavrel
