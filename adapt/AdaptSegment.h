#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "adapt/AdaptAction.h"
#include "adapt/GeneString.h"
#include "shell/monitor/DisplaySegment.h"

namespace tavrel {

struct AdaptContext;
class InputSetGene;
class RuleGene;

// A segment that is also a gene string: its bytes are the rule table, per
// rule one symbol byte per input (255: no term) and the output symbol.
// breedSegment makes a changed, scored copy of a parent. Its monitor display
// is that of the segment it was made from: the output views and shown rules
// the user sets are kept for every later candidate.
class AdaptSegment : public DisplaySegment, public GeneString {
public:
    // Built from a loaded segment: its rule table, gains 1.0, and the display
    // flags the candidates get back.
    AdaptSegment(const Segment& source, AdaptContext& context);
    ~AdaptSegment() override;

    // A copy of the parent changed by an action drawn by weight, evaluated.
    static std::unique_ptr<AdaptSegment> breedSegment(AdaptSegment& parent);

    bool validate() override;
    float evaluate() override;
    std::unique_ptr<GeneString> clone() const override;
    // A copy, made of a spare candidate of the same lineage when there is one.
    std::unique_ptr<AdaptSegment> cloneSegment() const;
    // Lets go of what a candidate the driver is done with shows and has
    // compiled, before it waits in the pool of spare candidates.
    void becomeSpare();
    // Copies of one loaded segment share their lineage.
    uint32_t lineage() const { return lineage_; }
    GeneString* chooseMate() override;
    std::string methodName() const override;
    // A rejected candidate waits in the pool of spare candidates.
    void discard(std::unique_ptr<GeneString> child) override;
    // A rule base the monitor draws only when the context displays rules.
    std::unique_ptr<RuleBase> makeRuleBase(ScaledValue* output, std::unique_ptr<Rule> first) override;

    // Rule records from the rule table; with apply also compiled, with the
    // gains and display flags set. enabledFlags (one per rule) may be empty.
    bool decodeRules(bool apply, std::span<const uint8_t> enabledFlags = {});
    // The rule table from the rule records; the gains start as declared.
    void encodeRules();
    void replaceRuleTable(std::span<const uint8_t> table) { replaceBytes(table); }
    // Checks one rule's bytes (input terms rewritten to 255 when negative).
    bool checkRule(std::span<uint8_t> rule, int16_t outputVariable) const;
    // What the last action changed, starting with two blanks.
    std::string changeText() const;
    // "Cycle=..." and the text report of the segment, as one text.
    std::string reportText() const override;
    // Also kept for the candidates to come.
    void setOutputView(int16_t output, bool on) override;
    void setRuleShown(int16_t rule, bool on) override;

    int16_t ruleWidth() const { return static_cast<int16_t>(inputCount_ + 1); }
    std::span<const uint8_t> ruleBytes(int16_t rule) const;
    AdaptAction action() const { return action_; }
    int16_t fromRule() const { return fromRule_; }
    int16_t inputSetIndex() const { return inputSetIndex_; }
    float oldValue() const { return oldValue_; }
    float newValue() const { return newValue_; }
    float outputGain(int output) const { return outputGains_[output]; }
    void setOutputGain(int output, float gain) { outputGains_[output] = gain; }
    // Copies each rule base's gain into the output gains.
    void captureGains();
    // The result of the last input-set adjustment; null when none.
    const InputSetGene* bredSet() const { return bredSet_.get(); }
    // Sets the shape of antecedent set j and the symbol's points.
    void reshapeSet(int16_t j, uint16_t below, uint16_t low, uint16_t high, uint16_t above,
                    uint16_t truth, uint16_t center);
    FuzzySet& antecedentSet(int16_t j) { return *sets_[j]; }
    const FuzzySet& antecedentSet(int16_t j) const { return *sets_[j]; }

    // Mates of the genes of this segment; they stay owned here.
    RuleGene* makeMateRule(int16_t rule);
    InputSetGene* makeMateSet(int16_t set);
    AdaptContext& adaptContext() const { return *context_; }

    // x changed by a random fraction between -0.5 and +0.5.
    static float perturb(GeneContext& context, float x);
    // perturb until the result lies within the bounds; after a bounded
    // number of tries the last result is held within them.
    static float perturbWithin(GeneContext& context, float x, float upper, float lower);

private:
    AdaptSegment(const AdaptSegment& source);
    // What the copy constructor makes of source, in a spare candidate.
    void becomeCopyOf(const AdaptSegment& source);
    void copyCandidateState(const AdaptSegment& source);

    // Whether the action has something to work on.
    bool canApply(AdaptAction action) const;
    AdaptAction drawAction();
    std::unique_ptr<AdaptSegment> changeRules();
    std::unique_ptr<AdaptSegment> addNewRule();
    void applyAction(AdaptAction action, AdaptSegment& parent);
    void adjustInputSet();
    std::string positionText(int16_t position) const;
    const std::string& outputNameOfRule(const RuleRecord& record) const;

    AdaptContext* context_;
    uint32_t lineage_ = 0;
    AdaptAction action_ = AdaptAction::INITIAL_CLONE;
    float oldValue_ = 0.0f;
    float newValue_ = 0.0f;
    int16_t fromRule_ = 0;
    int16_t inputSetIndex_ = 0;
    std::string addedRuleName_;
    std::unique_ptr<RuleGene> mateRule_;
    std::unique_ptr<InputSetGene> bredSet_;
    std::unique_ptr<InputSetGene> mateSet_;
    std::array<float, MAX_VARIABLES> outputGains_{};
};

}  // namespace tavrel
