/*
 * Maps floats onto a 0..32768 code scale over a value's range and back, and converts truth
 * fractions to and from a 50000 scale. Conversions pass through truncateToCode, which truncates to
 * a 32-bit integer and keeps its low 16 bits, giving 0 for NaN or input beyond 32 bits. assign
 * holds a value within its range before encoding it.
 */
#include "engine/ScaledValue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavrel {

namespace {

constexpr long double INT32_LOWEST = -2147483648.0L;
constexpr long double INT32_HIGHEST = 2147483647.0L;

bool fitsInt32(long double x) {
    // Each bound sits one past the end, so a value such as -2147483648.5, which truncates into
    // range, still passes.
    return x > INT32_LOWEST - 1.0L && x < INT32_HIGHEST + 1.0L;  // false for NaN
}

}  // namespace

uint16_t truncateToCode(long double x) {
    if (!fitsInt32(x)) return 0;
    // Only the low 16 bits are kept: -1 becomes 65535, and 70000 becomes 4464.
    return static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(x)));
}

uint16_t toTruth(float x) { return truncateToCode(static_cast<double>(x) * 50000.0); }

float fromTruth(uint16_t v) { return static_cast<float>(v / 50000.0); }

ScaledValue::ScaledValue(float minimum, float maximum)
    : maximum_(maximum), minimum_(minimum), zero_(encode(0.0f)), origin_(position(0.0f)) {
    current_ = encode(held(0.0f));
    previous_ = current_;
}

int32_t ScaledValue::position(float x) const {
    const long double code = std::trunc(scaled(x));
    if (std::isnan(code)) return 0;
    return static_cast<int32_t>(std::clamp(code, INT32_LOWEST, INT32_HIGHEST));
}

long double ScaledValue::scaled(float x) const {
    const long double span = static_cast<long double>(maximum_) - minimum_;
    if (span == 0.0L) return 0.0L;  // a range of zero width holds only its minimum
    return (static_cast<long double>(x) - minimum_) / span * 32768.0L;
}

uint16_t ScaledValue::encode(float x) const { return truncateToCode(scaled(x)); }

float ScaledValue::decode(uint16_t v) const {
    const long double span = static_cast<long double>(maximum_) - minimum_;
    return static_cast<float>(minimum_ + (v / 32768.0L) * span);
}

void ScaledValue::settle(bool keepPrevious) {
    changed_ = false;
    if (keepPrevious) previous_ = current_;
}

void ScaledValue::assign(float x) { set(encode(held(x))); }

float ScaledValue::held(float x) const {
    if (x > maximum_) x = maximum_;
    if (x < minimum_) x = minimum_;
    return x;
}

uint16_t ScaledValue::addClamped(uint16_t a, uint16_t b) {
    const uint32_t sum = uint32_t{a} + b;
    // The sum is capped at the top of the code scale: 30000 plus 5000 gives 32768.
    return static_cast<uint16_t>(sum < 32768 ? sum : 32768);
}

uint16_t ScaledValue::subtractClamped(uint16_t a, uint16_t b) {
    return a > b ? static_cast<uint16_t>(a - b) : 0;
}

}  // namespace tavrel
