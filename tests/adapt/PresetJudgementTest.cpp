/*
 * Checks how PresetJudgement turns per-preset results into a count of presets taken, a mean score,
 * an evaluated flag and a status line, given a threshold of 0.3 and whether the list is full.
 */
#include <gtest/gtest.h>

#include <vector>

#include "adapt/PresetJudgement.h"

namespace tavrel {
namespace {

// Results chosen to add up exactly in floats; scores worked out by hand.
TEST(PresetJudgementTest, FailedPresetsStopTheSamplingOnlyInAFullList) {
    struct Case {
        std::vector<float> results;
        bool listFull;
        int16_t taken;
        float score;
        bool evaluated;
        const char* line;
    };
    // In a full list, a result below 0.3 ends sampling after that preset. For example, 0.5 and
    // then 0.25 gives two taken and (0.5+0.25)/2 = 0.375. In a list that is not full, all three
    // results are taken and the mean is 0.5. The evaluated flag is set only in the third case.
    const Case cases[] = {
        {{0.5f, 0.25f, 0.75f}, false, 3, 0.5f, false, "Average=0.5    Result=0.75   "},
        {{0.5f, 0.25f, 0.75f}, true, 2, 0.375f, false, "Average=0.375  Result=0.25   Evaluation Failed"},
        {{0.5f, 0.75f}, true, 2, 0.625f, true, "Average=0.625  Result=0.75   "},
        {{0.25f}, true, 1, 0.25f, false, "Average=0.25   Result=0.25   Evaluation Failed"},
    };
    for (const Case& c : cases) {
        const PresetJudgement judgement(0.3f, c.listFull, c.results);
        SCOPED_TRACE(c.line);
        EXPECT_EQ(judgement.taken(), c.taken);
        EXPECT_EQ(judgement.score(), c.score);
        EXPECT_EQ(judgement.evaluated(), c.evaluated);
        // The average in the given prefix is replaced by the score and padded to a fixed width.
        // The last taken result follows, and a failed evaluation is named at the end.
        EXPECT_EQ(judgement.statusLine("Average=0.555  Result="), c.line);
    }
}

TEST(PresetJudgementTest, NoResultsScoreZero) {
    // With no results nothing is taken and the score is 0. The judgement still counts as evaluated
    // and continuing.
    const PresetJudgement judgement(0.3f, true, {});
    EXPECT_EQ(judgement.taken(), 0);
    EXPECT_EQ(judgement.score(), 0.0f);
    EXPECT_TRUE(judgement.evaluated());
    EXPECT_TRUE(judgement.continuing());
}

}  // namespace
}  // namespace tavrel
