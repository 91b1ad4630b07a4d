#include "engine/FuzzySet.h"

namespace tavrel {

namespace {

uint16_t difference(uint16_t a, uint16_t b) { return static_cast<uint16_t>(a - b); }

}  // namespace

FuzzySet::FuzzySet(const ScaledValue* value, uint16_t below, uint16_t low, uint16_t high,
                   uint16_t above, uint16_t truth, uint16_t center, EdgeMode edges)
    : value_(value), slopeShift_(edges == EdgeMode::EXACT ? 16 : 0) {
    setShape(below, low, high, above, truth, center);
}

void FuzzySet::raiseCenter(uint16_t amount) {
    center_ = ScaledValue::addClamped(value_->current(), amount);
}

void FuzzySet::lowerCenter(uint16_t amount) {
    center_ = ScaledValue::subtractClamped(value_->current(), amount);
}

void FuzzySet::setShape(uint16_t below, uint16_t low, uint16_t high, uint16_t above, uint16_t truth,
                        uint16_t center) {
    below_ = below;
    low_ = low;
    high_ = high;
    above_ = above;
    truth_ = truth;
    center_ = center;
    degree_ = truth;
    wraps_ = below > above;
    if (wraps_) {
        // Measured from the left foot, the points of a wrapped set are in order.
        computeSlopes(0, difference(low, below), difference(high, below), difference(above, below));
    } else {
        computeSlopes(below, low, high, above);
    }
}

// A slope is kept from the previous shape when its edge has no width; it is
// then never used.
void FuzzySet::computeSlopes(uint16_t below, uint16_t low, uint16_t high, uint16_t above) {
    if (low > below) riseSlope_ = slope(difference(low, below));
    if (above > high) fallSlope_ = slope(difference(above, high));
}

// Truncated: truth / width. Exact: truth * 65536 / width rounded up, which
// fits 32 bits (truth < 65536) and brings the edge's end to the truth exactly.
uint32_t FuzzySet::slope(uint16_t width) const {
    if (slopeShift_ == 0) return static_cast<uint16_t>(truth_ / width);
    return static_cast<uint32_t>(((uint64_t{truth_} << 16) + width - 1) / width);
}

uint16_t FuzzySet::wrappedDegree(uint16_t v) const {
    return orderedDegree(difference(v, below_), 0, difference(low_, below_),
                         difference(high_, below_), difference(above_, below_));
}

// The core counts as a rectangle at its middle; each triangular edge counts
// with its area at the point that halves it, 1/sqrt(2) of its width from the foot.
void FuzzySet::computeCenter() {
    const uint16_t rise = difference(low_, below_);
    const uint16_t fall = difference(above_, high_);
    const uint16_t core = difference(high_, low_);
    const uint16_t midpoint = static_cast<uint16_t>(below_ + (difference(above_, below_) >> 1));
    if (rise == fall) {
        center_ = midpoint;
        return;
    }
    // A wrapped set is measured from its left foot and shifted back after.
    const uint16_t origin = wraps_ ? below_ : 0;
    const double below = difference(below_, origin);
    const double low = difference(low_, origin);
    const double above = difference(above_, origin);
    const float height = fromTruth(truth_);
    float moment = 0.0f;
    float area = 0.0f;
    if (core != 0) {
        const float coreArea = static_cast<float>(core * static_cast<double>(height));
        moment = static_cast<float>((low + core / 2.0) * coreArea);
        area = coreArea;
    }
    if (rise != 0) {
        const float edgeArea = static_cast<float>(height * static_cast<double>(rise) / 2.0);
        moment = static_cast<float>(moment + (below + rise / 1.4142135) * edgeArea);
        area += edgeArea;
    }
    if (fall != 0) {
        const float edgeArea = static_cast<float>(height * static_cast<double>(fall) / 2.0);
        moment = static_cast<float>(moment + (above - fall / 1.4142135) * edgeArea);
        area += edgeArea;
    }
    if (!(area > 0.0f)) {  // zero height: no weight to place
        center_ = midpoint;
        return;
    }
    center_ = static_cast<uint16_t>(origin + truncateToCode(moment / area));
}

}  // namespace tavrel
