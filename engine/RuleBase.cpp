#include "engine/RuleBase.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "engine/ScaledValue.h"

namespace tavrel {

namespace {

// strength / 100 for every 16-bit strength, as one multiplication and shift.
constexpr uint32_t HUNDREDTHS_FACTOR = 83887;
constexpr uint8_t HUNDREDTHS_SHIFT = 23;
constexpr uint64_t weightOf(uint16_t strength) { return (uint64_t{strength} * HUNDREDTHS_FACTOR) >> HUNDREDTHS_SHIFT; }

constexpr bool weightIsExact() {
    for (uint32_t strength = 0; strength <= UINT16_MAX; ++strength) {
        if (weightOf(static_cast<uint16_t>(strength)) != strength / 100u) return false;
    }
    return true;
}
static_assert(weightIsExact());

}  // namespace

RuleBase::RuleBase(ScaledValue* output, std::unique_ptr<Rule> first) : output_(output) {
    addRule(std::move(first));
}

int16_t RuleBase::addRule(std::unique_ptr<Rule> rule) {
    if (ruleCount_ >= MAX_RULES || !rule) return -1;
    Slot& slot = slots_[ruleCount_];
    slot.flags = typeid(*rule) == typeid(Rule) ? ENABLED | PLAIN : ENABLED;
    slot.rule = std::move(rule);
    return ruleCount_++;
}

void RuleBase::setRuleEnabled(int slot, bool enabled) {
    if (slot < 0 || slot >= ruleCount_) return;
    uint8_t& flags = slots_[slot].flags;
    flags = enabled ? flags | ENABLED : flags & ~ENABLED;
}

void RuleBase::setExactWeights(bool exact) {
    weightFactor_ = exact ? 1 : HUNDREDTHS_FACTOR;
    weightShift_ = exact ? 0 : HUNDREDTHS_SHIFT;
}

uint16_t RuleBase::infer() {
    // A weight is at most 655 (65535 with exact weights) and a center at most
    // 65535: 99 products fit in 64 bits.
    uint64_t sumWX = 0;
    uint64_t sumW = 0;
    uint16_t strongest = 0;
    const int count = ruleCount_;
    for (int i = 0; i < count; ++i) {
        const Slot& slot = slots_[i];
        Rule& rule = *slot.rule;
        uint16_t strength;
        if (slot.flags == (ENABLED | PLAIN)) {
            strength = rule.evaluateTerms();
        } else if (slot.flags & ENABLED) {
            strength = rule.evaluate();
        } else {
            continue;
        }
        const FuzzySet* consequent = rule.consequent();
        if (consequent == nullptr) continue;
        // Most rules have weight 0 in a cycle: adding it costs less than testing it.
        const uint64_t weight = (uint64_t{strength} * weightFactor_) >> weightShift_;
        sumWX += weight * consequent->center();
        sumW += weight;
        strongest = std::max(strongest, strength);
    }
    // In hundredths, a weight above 0 is a strength of at least FIRING_STRENGTH.
    const uint16_t result = strongest >= FIRING_STRENGTH ? scaledByGain(static_cast<uint16_t>(sumWX / sumW))
                                                         : output_->current();
    output_->set(result);
    return result;
}

// origin + (mean - origin) * gain, held within 0..32768.
uint16_t RuleBase::scaledByGain(uint16_t mean) const {
    constexpr double LIMIT = 1.0e9;  // far beyond the scale, well within 64 bits
    const int64_t origin = output_->origin();
    const double distance = static_cast<double>(mean - origin) * gain_;
    const double bounded = std::clamp(std::isnan(distance) ? 0.0 : distance, -LIMIT, LIMIT);
    const int64_t code = origin + static_cast<int64_t>(bounded);
    return static_cast<uint16_t>(std::clamp<int64_t>(code, 0, 32768));
}

}  // namespace tavrel
