/*
 * Adds candidate scores to counters kept per drawn adapt action and, for input-set adjustments,
 * per method of the bred set, then prints them as a fixed-width table. recordStats and
 * recordUnchanged only add to arrays indexed by the action's value and ignore any index past their
 * end. methodTable reads the counters back and places the six input-set method lines right after
 * the ADJUST_INPUT_SET line. timingLines stands apart and only formats a TimingReport.
 */
#include "adapt/AdaptStatistics.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "adapt/AdaptSegment.h"
#include "adapt/InputSetGene.h"
#include "run/SegmentSystem.h"

namespace tavrel {

namespace {

// Indexed by the bred set's method value. Each name is already 20 columns wide, so these lines
// align with the action lines.
constexpr const char* INPUT_SET_NAMES[] = {"  MUTATE            ", "  CROSSOVER         ",
                                           "  INTENSIFY_DILUTE  ", "  BROADEN_RESTRICT  ",
                                           "  SHIFT_SET         ", "  CHANGE_TRUTH      "};

// stats is a copy, so computeDeviation changes only this copy and not the table's member. A zero
// count prints zeros so nothing is divided by zero; otherwise, for example, 8 candidates with 6
// hits print 6/75.0 and 2 bad.
std::string statisticsLine(const std::string& name, CountedStats stats) {
    char line[160];
    const long count = stats.count();
    const long hits = stats.hits();
    if (count == 0) {
        std::snprintf(line, sizeof line, "%20s%7ld%7ld/%4.1f%7ld%7.3f%7.3f%7.3f%8.4f\n", name.c_str(),
                      0L, 0L, 0.0, 0L, 0.0, 0.0, 0.0, 0.0);
        return line;
    }
    stats.computeDeviation();
    std::snprintf(line, sizeof line, "%20s%7ld%7ld/%4.1f%7ld%7.3f%7.3f%7.3f%8.4f\n", name.c_str(), count,
                  hits, hits * 100.0 / count, count - hits, stats.maximum(), stats.minimum(),
                  stats.sum() / count, stats.standardDeviation());
    return line;
}

// Padding to 20 makes %20s print the name left-aligned; a longer name is kept whole and pushes
// that line's columns right.
std::string paddedName(const char* name) {
    std::string padded = name;
    if (padded.size() < 20) padded.resize(20, ' ');
    return padded;
}

}  // namespace

void AdaptStatistics::recordStats(const AdaptSegment& candidate, AdaptAction action) {
    const auto index = static_cast<std::size_t>(action);
    // Actions beyond the array are not recorded.
    if (index >= actionStats_.size()) return;
    actionStats_[index].add(candidate.score(), candidate.evaluated());
    // The per-method breakdown needs a bred set; an adjustment that produced none counts only
    // under its action.
    if (action != AdaptAction::ADJUST_INPUT_SET || candidate.bredSet() == nullptr) return;
    const uint8_t method = candidate.bredSet()->method();
    if (method < inputSetStats_.size()) inputSetStats_[method].add(candidate.score(), candidate.evaluated());
}

void AdaptStatistics::recordUnchanged(AdaptAction action) {
    const auto index = static_cast<std::size_t>(action);
    // Stops at INT32_MAX instead of overflowing.
    if (index < unchanged_.size() && unchanged_[index] < INT32_MAX) ++unchanged_[index];
}

std::string AdaptStatistics::methodTable() const {
    std::string text = "Method                Times   Good/   %    Bad    Max    Min    Avg  StdDev\n";
    // Only the drawn actions get lines, though the arrays hold ACTION_COUNT entries.
    for (int a = 0; a < DRAWN_ACTION_COUNT; ++a) {
        const auto action = static_cast<AdaptAction>(a);
        text += statisticsLine(paddedName(actionName(action)), actionStats_[a]);
        if (action != AdaptAction::ADJUST_INPUT_SET) continue;
        for (int m = 0; m < 6; ++m) text += statisticsLine(INPUT_SET_NAMES[m], inputSetStats_[m]);
    }
    // The unscored line is left out while every counter, drawn or not, is zero.
    if (std::all_of(unchanged_.begin(), unchanged_.end(), [](int32_t n) { return n == 0; })) return text;
    text += "Not scored, computing as their parent:";
    for (int a = 0; a < DRAWN_ACTION_COUNT; ++a) {
        text += a == 0 ? " " : ", ";
        text += actionName(static_cast<AdaptAction>(a));
        text += ' ' + std::to_string(unchanged_[static_cast<std::size_t>(a)]);
    }
    return text + "\n";
}

std::string AdaptStatistics::timingLines(const TimingReport& t) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "Sampling  average=%6.4f  Maximum=%6.4f  Minimum=%6.4f  Std dev=%6.4f\n"
                  "Overall   time=%6.2f  Average per rule=%7.5f    Total cycles  =%ld\n"
                  "Inference time=%6.2f  Average per rule=%7.5f    Rules inferred=%ld\n",
                  t.meanPeriod, t.maximumPeriod, t.minimumPeriod, t.periodDeviation, t.overallTime,
                  t.overallPerRule, static_cast<long>(t.periods), t.runTime, t.runPerRule,
                  static_cast<long>(t.rulesInferred));
    return text;
}

}  // namespace tavrel
