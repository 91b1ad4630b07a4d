#pragma once

#include <cmath>
#include <limits>

namespace tavrel {

// A count taken from a real number: truncated toward zero, 0 for a value
// that is not positive or no number, and the type's largest value for one
// past it, so that no real value converts out of range.
template <typename Count>
Count truncatedCount(double value) {
    const double whole = std::trunc(value);
    if (!(whole > 0)) return 0;
    constexpr double MOST = static_cast<double>(std::numeric_limits<Count>::max());
    return whole < MOST ? static_cast<Count>(whole) : std::numeric_limits<Count>::max();
}

}  // namespace tavrel
