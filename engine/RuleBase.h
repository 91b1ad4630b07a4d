#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/Rule.h"

namespace tavrel {

class ScaledValue;

// The rules of one output. Inference takes the strength-weighted mean of the
// rules' consequent centers (weights in hundredths of the truth scale, or,
// with exact weights, the strengths themselves), scales its distance from
// the code of 0.0 by the gain and holds the result within the output's range.
// The output is set only when some rule fires, with a strength of
// FIRING_STRENGTH or more.
class RuleBase {
public:
    static constexpr int MAX_RULES = 99;
    // 0.002 of the truth scale.
    static constexpr uint16_t FIRING_STRENGTH = 100;

    // The output is not owned. A null first rule is refused like any other.
    RuleBase(ScaledValue* output, std::unique_ptr<Rule> first);
    RuleBase(const RuleBase&) = delete;
    RuleBase& operator=(const RuleBase&) = delete;
    virtual ~RuleBase() = default;

    // Slot of the new rule, enabled; -1 (and the rule is dropped) when the base
    // is full or the rule is null.
    int16_t addRule(std::unique_ptr<Rule> rule);
    // Evaluates the enabled rules and sets the output; with no rule of strength
    // 100 or more the output keeps its value. Returns the output's code.
    uint16_t infer();

    int16_t ruleCount() const { return ruleCount_; }
    Rule* rule(int slot) const { return slots_[slot].rule.get(); }
    bool ruleEnabled(int slot) const { return (slots_[slot].flags & ENABLED) != 0; }
    // A slot outside the rules held is ignored.
    void setRuleEnabled(int slot, bool enabled);
    ScaledValue* output() const { return output_; }
    float gain() const { return gain_; }
    void setGain(float gain) { gain_ = gain; }
    // Exact weights: a rule weighs its whole strength instead of its
    // hundredths, so a rule below FIRING_STRENGTH counts once another fires.
    bool exactWeights() const { return weightShift_ == 0; }
    void setExactWeights(bool exact);

private:
    enum SlotFlags : uint8_t {
        ENABLED = 1,
        PLAIN = 2,  // exactly a Rule: evaluated without the virtual call
    };
    struct Slot {
        std::unique_ptr<Rule> rule;
        uint8_t flags = 0;
    };

    uint16_t scaledByGain(uint16_t mean) const;

    std::array<Slot, MAX_RULES> slots_;
    int16_t ruleCount_ = 0;
    ScaledValue* output_;
    float gain_ = 1.0f;
    // weight = strength * factor >> shift: strength / 100 by default.
    uint32_t weightFactor_ = 83887;
    uint8_t weightShift_ = 23;
};

}  // namespace tavrel
