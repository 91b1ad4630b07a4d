/*
 * Accumulates samples into sums and extremes; the deviation is derived from the sums on request.
 */
#include "engine/RunningStats.h"

#include <cmath>

namespace tavrel {

void RunningStats::add(float x) {
    ++count_;
    sum_ += x;
    sumOfSquares_ += static_cast<double>(x) * x;
    if (minimum_ >= x) minimum_ = x;
    if (maximum_ <= x) maximum_ = x;
    last_ = x;
}

void RunningStats::computeDeviation() {
    if (count_ < 2) return;
    double variance = (sumOfSquares_ - sum_ * sum_ / count_) / (count_ - 1);
    // Rounding can make the difference slightly negative; clamping keeps the square root from
    // giving NaN.
    if (variance < 0.0) variance = 0.0;
    standardDeviation_ = static_cast<float>(std::sqrt(variance));
}

void CountedStats::add(float x, bool hit) {
    if (hit) ++hits_;
    add(x);
}

}  // namespace tavrel
