/*
 * Converts between an AdaptSegment and its BestItem snapshot and compares two snapshots. Set
 * values are stored as below, low, high, above, center, truth, while reshapeSet takes truth before
 * center, so restoreBestItem passes indices 5 and 4 in that order. The rule table is replaced
 * first, and the rules are decoded last from that table without compiling.
 */
#include "adapt/BestItem.h"

#include "adapt/AdaptSegment.h"
#include "engine/FuzzySet.h"

namespace tavrel {

namespace {

// Two snapshots whose cycle times differ by less than this count as equal.
constexpr float SAME_CYCLE_TIME = 0.005f;

}  // namespace

BestItem makeBestItem(AdaptSegment& segment) {
    BestItem item;
    item.generation = segment.generation();
    item.sets.reserve(static_cast<std::size_t>(segment.setCount()) * BestItem::VALUES_PER_SET);
    item.gains.reserve(static_cast<std::size_t>(segment.outputCount()));
    // A negative rule count reserves nothing.
    item.enabledFlags.reserve(static_cast<std::size_t>(std::max<int16_t>(segment.ruleCount(), 0)));
    for (int16_t j = 0; j < segment.setCount(); ++j) {
        const FuzzySet& set = segment.antecedentSet(j);
        item.sets.insert(item.sets.end(), {set.below(), set.low(), set.high(), set.above(),
                                           set.center(), set.truth()});
    }
    const auto table = segment.bytes();
    item.ruleTable.assign(table.begin(), table.end());
    // The gains are captured from the rule bases first, so outputGain returns their current
    // values.
    segment.captureGains();
    for (int16_t k = 0; k < segment.outputCount(); ++k) item.gains.push_back(segment.outputGain(k));
    item.cycleTime = segment.cycleTime();
    for (int16_t r = 0; r < segment.ruleCount(); ++r) {
        const RuleRecord* record = segment.ruleRecordAt(r);
        // A missing record is stored as disabled.
        item.enabledFlags.push_back(record != nullptr && record->enabled ? 1 : 0);
    }
    item.score = segment.score();
    return item;
}

void restoreBestItem(AdaptSegment& segment, const BestItem& item) {
    segment.replaceRuleTable(item.ruleTable);
    const auto& v = item.sets;
    for (int16_t j = 0; j < segment.setCount(); ++j) {
        const std::size_t at = static_cast<std::size_t>(j) * BestItem::VALUES_PER_SET;
        // A short sets vector ends the restore; the remaining sets keep their shapes.
        if (at + BestItem::VALUES_PER_SET > v.size()) break;
        segment.reshapeSet(j, v[at], v[at + 1], v[at + 2], v[at + 3], v[at + 5], v[at + 4]);
    }
    segment.setScore(item.score);
    segment.setCycleTime(item.cycleTime);
    segment.setGeneration(item.generation);
    for (std::size_t k = 0; k < item.gains.size(); ++k) segment.setOutputGain(static_cast<int>(k), item.gains[k]);
    segment.decodeRules(false, item.enabledFlags);
}

bool sameItem(const BestItem& a, const BestItem& b) {
    if (a.sets != b.sets || a.ruleTable != b.ruleTable) return false;
    // b needs at least as many flags and gains as a; b's extra entries are not compared, so
    // sameItem(a, b) and sameItem(b, a) can differ.
    if (b.enabledFlags.size() < a.enabledFlags.size() || b.gains.size() < a.gains.size()) return false;
    for (std::size_t r = 0; r < a.enabledFlags.size(); ++r) {
        if (a.enabledFlags[r] != b.enabledFlags[r]) return false;
    }
    // The match is strict in both directions: 1.000 and 1.004 match, 1.000 and 1.006 do not.
    if (!(a.cycleTime - SAME_CYCLE_TIME < b.cycleTime && b.cycleTime < a.cycleTime + SAME_CYCLE_TIME)) {
        return false;
    }
    for (std::size_t k = 0; k < a.gains.size(); ++k) {
        if (a.gains[k] != b.gains[k]) return false;
    }
    return true;
}

}  // namespace tavrel
