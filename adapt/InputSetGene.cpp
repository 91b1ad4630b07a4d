/*
 * Wraps one antecedent set of a segment as a ten-byte gene string and adds four methods that
 * reshape the set in the units of its variable. The set's codes, truth and wrap flag are copied at
 * construction, so later changes to the segment's set do not reach the gene. userMethod copies the
 * gene, and applyMethod decodes, moves and re-encodes the points of the copy, then recomputes its
 * wrap flag.
 */
#include "adapt/InputSetGene.h"

#include <algorithm>
#include <array>

#include "adapt/AdaptContext.h"
#include "adapt/AdaptSegment.h"
#include "engine/FuzzySet.h"
#include "engine/ScaledValue.h"

namespace tavrel {

namespace {

constexpr const char* USER_METHOD_NAMES[] = {"INTENSIFY_DILUTE", "BROADEN_RESTRICT", "SHIFT_SET",
                                             "CHANGE_TRUTH"};

// The order below, low, high, above, center must match the Point enum, since point and setPoint
// address each pair by 2 * which.
std::array<uint8_t, 10> pointBytes(const FuzzySet& set) {
    const uint16_t points[5] = {set.below(), set.low(), set.high(), set.above(), set.center()};
    std::array<uint8_t, 10> bytes{};
    for (int i = 0; i < 5; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(points[i] & 0xff);
        bytes[2 * i + 1] = static_cast<uint8_t>(points[i] >> 8);
    }
    return bytes;
}

}  // namespace

InputSetGene::InputSetGene(AdaptSegment& segment, int16_t set, float scale)
    : GeneString(segment.adaptContext(), pointBytes(segment.antecedentSet(set))),
      segment_(&segment),
      value_(segment.antecedentSet(set).value()),
      truth_(segment.antecedentSet(set).truth()),
      wraps_(segment.antecedentSet(set).wraps()),
      scale_(scale) {
    // The generic method weights set by the base constructor are replaced by the context's weights
    // for input sets.
    setMethodWeights(&segment.adaptContext().inputSetWeights);
}

uint16_t InputSetGene::point(Point which) const {
    const auto b = bytes();
    return static_cast<uint16_t>(b[2 * which] | (b[2 * which + 1] << 8));
}

void InputSetGene::setPoint(Point which, uint16_t code) {
    auto b = bytes();
    b[2 * which] = static_cast<uint8_t>(code & 0xff);
    b[2 * which + 1] = static_cast<uint8_t>(code >> 8);
}

// A code above 32768 fails, as does below after low or high after above; low may exceed high only
// in a set that wraps.
bool InputSetGene::validate() {
    constexpr uint16_t LIMIT = 32768;
    const uint16_t below = point(BELOW), low = point(LOW), high = point(HIGH), above = point(ABOVE);
    for (Point p : {BELOW, LOW, HIGH, ABOVE, CENTER}) {
        if (point(p) > LIMIT) return false;
    }
    return below <= low && high <= above && (wraps_ || low <= high);
}

std::unique_ptr<GeneString> InputSetGene::clone() const {
    return std::unique_ptr<GeneString>(new InputSetGene(*this));
}

GeneString* InputSetGene::chooseMate() {
    const int16_t sets = segment_->setCount();
    if (sets < 2) return nullptr;
    // Redrawn while the draw equals the segment's inputSetIndex; two or more sets make another
    // index possible.
    int16_t set = context().draw(sets);
    while (set == segment_->inputSetIndex()) set = context().draw(sets);
    return segment_->makeMateSet(set);
}

std::string InputSetGene::methodName() const {
    // Method 2 is USER_METHOD in the base and INTENSIFY_DILUTE here, so it is named by this table.
    if (method() >= INTENSIFY_DILUTE && method() <= CHANGE_TRUTH) {
        return USER_METHOD_NAMES[method() - INTENSIFY_DILUTE];
    }
    return GeneString::methodName();
}

float InputSetGene::randomScaled() {
    return static_cast<float>(context().random.next() - RandomGenerator::MAXIMUM / 2) * scale_ /
           RandomGenerator::MAXIMUM;
}

std::unique_ptr<GeneString> InputSetGene::userMethod(int16_t& breedCounter) {
    // A wrapping set is not reshaped by these methods; it is bred by the generic operators
    // instead, sharing the same breedCounter.
    if (wraps_) return breed(breedCounter);
    std::unique_ptr<InputSetGene> child(new InputSetGene(*this));
    context().trace(child->methodName());
    // The copy has generation + 1 and is not evaluated; the method applied is the one this gene
    // holds.
    child->applyMethod(method());
    return child;
}

void InputSetGene::applyMethod(uint8_t method) {
    const ScaledValue& v = *value_;
    const float below = v.decode(point(BELOW));
    const float low = v.decode(point(LOW));
    const float high = v.decode(point(HIGH));
    const float above = v.decode(point(ABOVE));
    switch (method) {
        case INTENSIFY_DILUTE: {
            // With randomScaled within plus or minus scale/2, e is at most width times scale / 8:
            // below 0, above 8 and a draw of 0.25 give e = 0.5, so low 2 becomes 1.5 and high 6
            // becomes 6.5; a negative e narrows the core.
            const float e = (above - below) * randomScaled() / 4;
            setPoint(LOW, v.encode(low - e));
            setPoint(HIGH, v.encode(high + e));
            break;
        }
        case BROADEN_RESTRICT: {
            // The outer points move apart or together by at most a quarter of room times scale,
            // room being the smaller gap from low to the minimum or from high to the maximum.
            const float room = std::min(low - v.minimum(), v.maximum() - high);
            const float e = randomScaled() * room / 2;
            setPoint(ABOVE, v.encode(above + e));
            setPoint(BELOW, v.encode(below - e));
            break;
        }
        case SHIFT_SET: {
            // All four points move by the same e, so the width is kept; the center code is left as
            // it was.
            const float e = (above - below) * randomScaled() / 4;
            setPoint(ABOVE, v.encode(above + e));
            setPoint(HIGH, v.encode(high + e));
            setPoint(LOW, v.encode(low + e));
            setPoint(BELOW, v.encode(below + e));
            break;
        }
        case CHANGE_TRUTH: {
            const float t = std::clamp(fromTruth(truth_) + randomScaled() / 4, 0.0f, 1.0f);
            truth_ = toTruth(t);
            break;
        }
        default:
            break;
    }
    // Moving the points can take below past above, so the wrap flag is derived from the new codes.
    wraps_ = point(BELOW) > point(ABOVE);
}

}  // namespace tavrel
