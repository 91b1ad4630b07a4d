#pragma once

#include <cstdint>
#include <memory>

#include "adapt/GeneString.h"

namespace tavrel {

class AdaptSegment;

// The bytes of one rule of a segment's rule table, bred on their own and
// checked against the output of the rule they were bred from.
class RuleGene : public GeneString {
public:
    // Rule number rule of the segment, which must outlive the gene.
    RuleGene(AdaptSegment& segment, int16_t rule);

    bool validate() override;
    std::unique_ptr<GeneString> clone() const override;
    // Another rule of the segment (not the one it was bred from); null when
    // the segment has fewer than two rules.
    GeneString* chooseMate() override;

private:
    RuleGene(const RuleGene& source) = default;

    AdaptSegment* segment_;
};

}  // namespace tavrel
