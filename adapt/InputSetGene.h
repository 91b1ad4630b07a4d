#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "adapt/GeneString.h"

namespace tavrel {

class AdaptSegment;
class ScaledValue;

// One antecedent set of a segment as a gene string: below, low, high, above
// and center as five 16-bit values, low byte first. Its own methods widen,
// move and reshape the set in the units of its variable.
class InputSetGene : public GeneString {
public:
    enum Method : uint8_t { INTENSIFY_DILUTE = 2, BROADEN_RESTRICT = 3, SHIFT_SET = 4, CHANGE_TRUTH = 5 };
    enum Point : int { BELOW, LOW, HIGH, ABOVE, CENTER };

    // Antecedent set number set of the segment, which must outlive the gene;
    // scale is the size of the random changes of the own methods (0 to 1).
    InputSetGene(AdaptSegment& segment, int16_t set, float scale);

    bool validate() override;
    std::unique_ptr<GeneString> clone() const override;
    GeneString* chooseMate() override;
    std::unique_ptr<GeneString> userMethod(int16_t& breedCounter) override;
    std::string methodName() const override;

    uint16_t point(Point which) const;
    void setPoint(Point which, uint16_t code);
    uint16_t truth() const { return truth_; }
    bool wraps() const { return wraps_; }
    float scale() const { return scale_; }
    const ScaledValue& value() const { return *value_; }

private:
    InputSetGene(const InputSetGene& source) = default;

    // (rand() - 32767 / 2) * scale / 32767: between -scale/2 and +scale/2.
    float randomScaled();
    void applyMethod(uint8_t method);

    AdaptSegment* segment_;
    const ScaledValue* value_;
    uint16_t truth_;
    bool wraps_;
    float scale_;
};

}  // namespace tavrel
