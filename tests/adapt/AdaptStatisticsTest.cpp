/*
 * Checks how AdaptStatistics counts candidates per adapt action, how many of them were evaluated
 * and how their scores spread, and how it prints them as fixed-width rows. A helper picks one row
 * out of the printed table by its leading name. A second test checks the fixed layout of the three
 * timing lines built from a TimingReport.
 */
#include <gtest/gtest.h>

#include <string>

#include "adapt/AdaptContext.h"
#include "adapt/AdaptSegment.h"
#include "adapt/AdaptStatistics.h"
#include "run/SegmentSystem.h"
#include "settings/Settings.h"
#include "shell/runcontrol/OffscreenShell.h"
#include "tests/adapt/AdaptTestSegments.h"
#include "tests/language/SegmentTestSupport.h"
#include "tests/support/CollectingMessageSink.h"

namespace tavrel {
namespace {

// Finds the row by searching for a newline followed by the name, so only a name at the start of a
// line matches and the table's first line can never match; an absent name gives an empty string.
std::string lineNamed(const std::string& table, const std::string& name) {
    const auto at = table.find("\n" + name);
    if (at == std::string::npos) return {};
    // The row starts just after the newline and runs up to the next newline; with no newline after
    // it, find returns npos and substr takes the rest of the table.
    return table.substr(at + 1, table.find('\n', at + 1) - at - 1);
}

TEST(AdaptStatisticsTest, EightTimesWithSixHits) {
    const testing::LoadedSegment loaded = testing::loadSegment(testing::ONE_RULE_SEGMENT);
    RandomGenerator random;
    testing::CollectingMessageSink console;
    Settings settings;
    OffscreenShell screen(console, settings);
    AdaptContext context(random, screen.monitor());
    AdaptSegment candidate(*loaded, context);
    AdaptStatistics statistics;
    // Worked numbers: these sum to 4.4, so the mean is 0.55; the squared deviations sum to 0.42,
    // and sqrt(0.42 / 7) = 0.2449 matches the expected last column, which divides by n - 1 rather
    // than by n.
    const float scores[] = {0.5f, 0.7f, 0.9f, 0.6f, 0.8f, 0.4f, 0.2f, 0.3f};
    for (int i = 0; i < 8; ++i) {
        candidate.setScore(scores[i]);
        // Only the first six count as evaluated, which gives the "6/75.0" column (6 of 8) and 2 in
        // the next column.
        candidate.setEvaluated(i < 6);
        statistics.recordStats(candidate, AdaptAction::DISPATCH_RULE);
    }
    const std::string table = statistics.methodTable();
    EXPECT_EQ(lineNamed(table, "DISPATCH_RULE."),
              "DISPATCH_RULE.            8      6/75.0      2  0.900  0.200  0.550  0.2449");
    // An action that was never recorded still gets a row, filled with zeros.
    EXPECT_EQ(lineNamed(table, "CHANGE_RULES."),
              "CHANGE_RULES.             0      0/ 0.0      0  0.000  0.000  0.000  0.0000");
    // The initial clone is counted but never printed.
    statistics.recordStats(candidate, AdaptAction::INITIAL_CLONE);
    EXPECT_EQ(statistics.actionStats(AdaptAction::INITIAL_CLONE).count(), 1);
    EXPECT_EQ(statistics.methodTable().find("INITIAL_CLONE"), std::string::npos);
}

TEST(AdaptStatisticsTest, TimingLines) {
    TimingReport timing;
    timing.meanPeriod = 0.06f;
    timing.maximumPeriod = 0.07f;
    timing.minimumPeriod = 0.05f;
    timing.periodDeviation = 0.01f;
    timing.overallTime = 12.5f;
    timing.overallPerRule = 0.00125f;
    timing.periods = 200;
    timing.runTime = 1.25f;
    timing.runPerRule = 0.000125f;
    timing.rulesInferred = 10000;
    // The per-rule times print with five decimals, so 0.000125 shows as 0.00013.
    EXPECT_EQ(AdaptStatistics::timingLines(timing),
              "Sampling  average=0.0600  Maximum=0.0700  Minimum=0.0500  Std dev=0.0100\n"
              "Overall   time= 12.50  Average per rule=0.00125    Total cycles  =200\n"
              "Inference time=  1.25  Average per rule=0.00013    Rules inferred=10000\n");
}

}  // namespace
}  // namespace tavrel
