/*
 * Computes chart axes. usableRange cleans up and widens the data range, roundStep picks a step of
 * 1, 2 or 5 times a power of ten, span keeps the data ends, and rounded moves them out to
 * multiples of the step. tickCount and tick then count and place the multiples inside the axis.
 * SLACK absorbs rounding error in the divisions, so a value a hair off a multiple still counts as
 * on it.
 */
#include "batch/AxisScale.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavrel {

namespace {

constexpr double SLACK = 1e-9;  // in steps: ticks this close to an end still count

std::pair<double, double> usableRange(double minimum, double maximum) {
    // Infinite or NaN ends collapse to 0, which the widening below turns into -1..1.
    if (!std::isfinite(minimum) || !std::isfinite(maximum)) minimum = maximum = 0.0;
    if (minimum > maximum) std::swap(minimum, maximum);
    // A range narrower than a billionth of the larger magnitude (at least 1) counts as a single
    // value; e.g. 50..50 gets a margin of max(5, 1) = 5 and becomes 45..55.
    if (maximum - minimum <= std::max(std::fabs(maximum), 1.0) * 1e-9) {
        const double margin = std::max(std::fabs(minimum) * 0.1, 1.0);
        minimum -= margin;
        maximum += margin;
    }
    return {minimum, maximum};
}

double roundStep(double range, int maxTicks) {
    const double rough = range / std::max(maxTicks, 1);
    // e.g. range 7 with 4 ticks: rough 1.75, power 1, and factor 2 is the first at or above it, so
    // the step is 2; for a rough 0.075 no factor of 0.01 reaches it, and the step is 0.1.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (power * factor >= rough * (1.0 - SLACK)) return power * factor;
    }
    return power * 10.0;
}

}  // namespace

AxisScale AxisScale::span(double minimum, double maximum, int maxTicks) {
    const auto [low, high] = usableRange(minimum, maximum);
    return AxisScale{low, high, roundStep(high - low, maxTicks)};
}

AxisScale AxisScale::rounded(double minimum, double maximum, int maxTicks) {
    AxisScale scale = span(minimum, maximum, maxTicks);
    // e.g. data 0.3..9.7: the step is 5 (rough 2.35), low floor(0.06) = 0 gives 0 and high
    // ceil(1.94) = 2 gives 10.
    scale.low = std::floor(scale.low / scale.step + SLACK) * scale.step;
    scale.high = std::ceil(scale.high / scale.step - SLACK) * scale.step;
    // Keeps the axis at least one step wide if rounding made the two ends meet.
    if (scale.high <= scale.low) scale.high = scale.low + scale.step;
    return scale;
}

int AxisScale::tickCount() const {
    const double first = std::ceil(low / step - SLACK);
    const double last = std::floor(high / step + SLACK);
    // The +1 counts both ends; e.g. 0..10 with step 5 gives multiples 0 to 2, which is 3 ticks.
    // When no multiple lies inside, last is below first and the count is 0.
    return std::max(0, static_cast<int>(last - first) + 1);
}

double AxisScale::tick(int i) const {
    const double value = (std::ceil(low / step - SLACK) + i) * step;
    // A value within rounding error of zero becomes exactly 0, so labels show no -0 or tiny
    // residue.
    return std::fabs(value) < step * SLACK ? 0.0 : value;
}

}  // namespace tavrel
