/*
 * Breeds the bytes of a single rule, validating them with the segment's rule check and mating them
 * with other rules of the same segment.
 */
#include "adapt/RuleGene.h"

#include "adapt/AdaptContext.h"
#include "adapt/AdaptSegment.h"

namespace tavrel {

RuleGene::RuleGene(AdaptSegment& segment, int16_t rule)
    : GeneString(segment.adaptContext(), segment.ruleBytes(rule)), segment_(&segment) {}

bool RuleGene::validate() {
    const RuleRecord* record = segment_->ruleRecordAt(segment_->fromRule());
    // The check is given -1 as output variable when the rule fromRule has no record.
    return segment_->checkRule(bytes(), record != nullptr ? record->outputVariable : -1);
}

std::unique_ptr<GeneString> RuleGene::clone() const {
    return std::unique_ptr<GeneString>(new RuleGene(*this));
}

GeneString* RuleGene::chooseMate() {
    const int16_t rules = segment_->ruleCount();
    if (rules < 2) return nullptr;
    int16_t rule = context().draw(rules);
    while (rule == segment_->fromRule()) rule = context().draw(rules);
    return segment_->makeMateRule(rule);
}

}  // namespace tavrel
