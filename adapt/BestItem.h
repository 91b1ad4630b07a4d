#pragma once

#include <cstdint>
#include <vector>

namespace tavrel {

class AdaptSegment;

// A compact snapshot of a scored candidate, from which a segment is restored
// when it is chosen as a parent or a mate.
struct BestItem {
    static constexpr int VALUES_PER_SET = 6;  // below, low, high, above, center, truth

    int16_t generation = 0;
    std::vector<uint16_t> sets;  // VALUES_PER_SET per antecedent set
    std::vector<uint8_t> ruleTable;
    std::vector<float> gains;  // one per output
    float cycleTime = 0.0f;
    std::vector<uint8_t> enabledFlags;  // one per rule
    float score = 0.0f;
};

// The snapshot of a candidate; the rule bases' gains are first copied into
// its output gains.
BestItem makeBestItem(AdaptSegment& segment);
// Gives the segment the item's rule table, set shapes, score, cycle time,
// generation, gains and rule switches (not compiled).
void restoreBestItem(AdaptSegment& segment, const BestItem& item);
// Same shapes, rules, switches and gains, and cycle times within 0.005.
bool sameItem(const BestItem& a, const BestItem& b);

}  // namespace tavrel
