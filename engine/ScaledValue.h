#pragma once

#include <cstdint>

namespace tavrel {

// Integer distance between a variable's minimum (code 0) and its maximum (code 32768).
inline constexpr float VALUE_SCALE = 32768.0f;
// Membership degree 1.0; degrees, truths and rule strengths are uint16 on this scale.
inline constexpr float TRUTH_SCALE = 50000.0f;

// Truncates toward zero to a 32-bit integer and keeps its low 16 bits. A value
// beyond the 32-bit range, or not a number, gives 0.
uint16_t truncateToCode(long double x);

// x * 50000, truncated, low 16 bits.
uint16_t toTruth(float x);
float fromTruth(uint16_t v);

// A variable's value as a 16-bit code spanning its declared range, with the
// code before the last change and a flag telling displays it moved.
class ScaledValue {
public:
    ScaledValue(float minimum, float maximum);

    // (x - minimum) / (maximum - minimum) * 32768, truncated, low 16 bits.
    // Not clamped: a value outside the range wraps modulo 65536.
    uint16_t encode(float x) const;
    // The same before the wrap, held within the int32 range (NaN gives 0).
    int32_t position(float x) const;
    float decode(uint16_t v) const;

    // Stores v; false when v was already held. Either way the old code
    // becomes the previous one.
    bool set(uint16_t v) {
        previous_ = current_;
        if (v == current_) return false;
        current_ = v;
        changed_ = true;
        return true;
    }
    void settle(bool keepPrevious);
    // Clamps x into the range, then stores its code.
    void assign(float x);
    // x held within the range: above the maximum the maximum, then below the
    // minimum the minimum.
    float held(float x) const;

    // a + b, at most 32768.
    static uint16_t addClamped(uint16_t a, uint16_t b);
    // a - b, or 0 when a <= b.
    static uint16_t subtractClamped(uint16_t a, uint16_t b);

    bool changed() const { return changed_; }
    float minimum() const { return minimum_; }
    float maximum() const { return maximum_; }
    uint16_t current() const { return current_; }
    uint16_t previous() const { return previous_; }
    // encode(0.0). A new value starts at the code of 0.0 held within the
    // range, which is zero() when the range holds 0.
    uint16_t zero() const { return zero_; }
    // The code of 0.0 before the 16-bit wrap (equal to zero() when the range
    // holds 0); the origin the output gain scales from.
    int32_t origin() const { return origin_; }

private:
    long double scaled(float x) const;

    bool changed_ = true;
    float maximum_;
    float minimum_;
    uint16_t current_ = 0;
    uint16_t previous_ = 0;
    uint16_t zero_ = 0;
    int32_t origin_ = 0;
};

}  // namespace tavrel
