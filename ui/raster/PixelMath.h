#pragma once

#include <cmath>
#include <cstdint>

namespace tavrel {

// Truncates toward zero into the 16-bit range; NaN gives 0.
inline int16_t truncToInt16(float value) {
    if (std::isnan(value)) return 0;
    if (value <= -32768.0f) return INT16_MIN;
    if (value >= 32767.0f) return INT16_MAX;
    return static_cast<int16_t>(value);
}

// Clamps a sum or difference computed wide into the range of int.
inline int clampToInt(int64_t value) {
    return static_cast<int>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

inline int16_t clampToInt16(int32_t value) {
    return static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
}

}  // namespace tavrel
