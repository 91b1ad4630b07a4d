#pragma once

#include <cstdint>

#include "engine/EdgeMode.h"
#include "engine/ScaledValue.h"

namespace tavrel {

// A trapezoid on a variable's 16-bit code scale with a height (truth, 50000 =
// 1.0), a representative point (center) and the degree of the current cycle.
// Points are compared unsigned. A set whose left foot lies above its right foot
// wraps around the 16-bit scale (a foot beyond the variable's range): its points
// and the value are then measured from the left foot, where they are in order.
class FuzzySet {
public:
    // The value is not owned, not null, and must outlive the set.
    FuzzySet(const ScaledValue* value, uint16_t below, uint16_t low, uint16_t high, uint16_t above,
             uint16_t truth, uint16_t center, EdgeMode edges = EdgeMode::TRUNCATED);
    FuzzySet(const FuzzySet& other) = default;
    FuzzySet& operator=(const FuzzySet&) = delete;
    virtual ~FuzzySet() = default;

    // center = the value's current code plus/minus amount, clamped to 0..32768.
    virtual void raiseCenter(uint16_t amount);
    virtual void lowerCenter(uint16_t amount);

    // Stores the shape, sets the degree to the truth and precomputes the slopes.
    void setShape(uint16_t below, uint16_t low, uint16_t high, uint16_t above, uint16_t truth,
                  uint16_t center);
    // Computes, stores and returns the degree for the value's current code.
    inline uint16_t membership();
    // Replaces the center by the trapezoid's weighted point.
    void computeCenter();

    const ScaledValue* value() const { return value_; }
    uint16_t below() const { return below_; }
    uint16_t low() const { return low_; }
    uint16_t high() const { return high_; }
    uint16_t above() const { return above_; }
    uint16_t center() const { return center_; }
    void setCenter(uint16_t center) { center_ = center; }
    uint16_t truth() const { return truth_; }
    // Degree units per code, times 65536 with exact edges.
    uint32_t riseSlope() const { return riseSlope_; }
    uint32_t fallSlope() const { return fallSlope_; }
    EdgeMode edgeMode() const { return slopeShift_ == 0 ? EdgeMode::TRUNCATED : EdgeMode::EXACT; }
    bool wraps() const { return wraps_; }
    uint16_t degree() const { return degree_; }
    void setDegree(uint16_t degree) { degree_ = degree; }

private:
    // Degree on the edges and core of points in ascending order, 16-bit arithmetic.
    uint16_t orderedDegree(uint16_t v, uint16_t below, uint16_t low, uint16_t high,
                           uint16_t above) const;
    uint16_t wrappedDegree(uint16_t v) const;
    void computeSlopes(uint16_t below, uint16_t low, uint16_t high, uint16_t above);
    uint32_t slope(uint16_t width) const;

    const ScaledValue* value_;
    uint16_t below_ = 0;
    uint16_t low_ = 0;
    uint16_t high_ = 0;
    uint16_t above_ = 0;
    uint16_t center_ = 0;
    uint16_t truth_ = 0;
    uint32_t riseSlope_ = 0;
    uint32_t fallSlope_ = 0;
    uint8_t slopeShift_ = 0;  // 16 with exact edges
    bool wraps_ = false;
    uint16_t degree_ = 0;
};

// Outside the support 0; below the core the rising edge, above it the falling
// edge; else the truth. With truncated edges (no shift) the low 16 bits of the
// 32-bit results are those of 16-bit arithmetic; with exact edges a product
// on the edge stays below truth * 65536, within 32 bits.
inline uint16_t FuzzySet::orderedDegree(uint16_t v, uint16_t below, uint16_t low, uint16_t high,
                                        uint16_t above) const {
    const uint32_t rising = ((uint32_t{v} - below) * riseSlope_) >> slopeShift_;
    const uint32_t falling = truth_ - (((uint32_t{v} - high) * fallSlope_) >> slopeShift_);
    uint32_t degree = v > high ? falling : truth_;
    degree = v < low ? rising : degree;
    const bool outside = static_cast<uint16_t>(v - below) > static_cast<uint16_t>(above - below);
    return static_cast<uint16_t>(outside ? 0 : degree);
}

inline uint16_t FuzzySet::membership() {
    const uint16_t v = value_->current();
    degree_ = wraps_ ? wrappedDegree(v) : orderedDegree(v, below_, low_, high_, above_);
    return degree_;
}

}  // namespace tavrel
