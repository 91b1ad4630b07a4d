/*
 * Converts engine set shapes into FCL points, and back. enginePoints traces the integer degrees
 * the engine computes along a set's codes into (value, degree) points. dropEngineEdgePoints
 * removes the extra points it adds for truncated edges, so that inputs can be written as plain
 * trimf or trapmf shapes.
 */
#include "exchange/TermPoints.h"

#include <cmath>

#include "engine/ScaledValue.h"
#include "language/SegmentRecords.h"

namespace tavrel {

namespace {

// The distance in codes, with the range's span spread over VALUE_SCALE codes.
double codesBetween(double from, double to, double span) { return std::fabs(to - from) / span * VALUE_SCALE; }

double degreeOf(uint32_t truthUnits) { return fromTruth(static_cast<uint16_t>(truthUnits)); }

}  // namespace

// The value is linear in position across the range. When float rounding maps the decoded value to
// a neighbouring position, a value half a position further from zero is used instead.
float valueOfPosition(const ScaledValue& value, int32_t position) {
    const long double span = static_cast<long double>(value.maximum()) - value.minimum();
    const auto at = [&](long double where) { return static_cast<float>(value.minimum() + where / 32768.0L * span); };
    const float decoded = at(position);
    if (value.position(decoded) == position) return decoded;
    return at(position > 0 ? position + 0.5L : position < 0 ? position - 0.5L : 0.0L);
}

// Positions measured from the set's left foot before the wrap, so that the
// points of a set with a foot beyond the range stay in order.
Points enginePoints(const SymbolShape& shape, const ScaledValue& value, EdgeMode edges) {
    const bool exact = edges == EdgeMode::EXACT;
    const uint32_t truth = shape.truth;
    const int32_t below = shape.origin;
    // The offsets are taken modulo 2^16, so a foot that wrapped past the start still lies to the
    // left. With below 65530 and low 4, low is 10 codes after origin.
    const int32_t low = below + static_cast<uint16_t>(shape.low - shape.below);
    const int32_t high = below + static_cast<uint16_t>(shape.high - shape.below);
    const int32_t above = below + static_cast<uint16_t>(shape.above - shape.below);
    const uint32_t rise = static_cast<uint32_t>(low - below);
    const uint32_t fall = static_cast<uint32_t>(above - high);
    // Slopes are truncated to whole truth units per code. Without exact edges, a rise longer than
    // truth gives slope 0 and is treated as a step.
    const uint32_t riseSlope = rise > 0 ? truth / rise : 0;
    const uint32_t fallSlope = fall > 0 ? truth / fall : 0;
    const bool riseIsStep = rise == 0 || (!exact && riseSlope == 0);
    const bool fallIsStep = fall == 0 || (!exact && fallSlope == 0);
    // A falling step holds the top all the way to the foot.
    const int32_t coreEnd = fallIsStep ? above : high;
    const double top = degreeOf(truth);

    Points points;
    const auto add = [&](int32_t position, double degree) {
        points.emplace_back(valueOfPosition(value, position), degree);
    };
    if (riseIsStep) {
        // Without a code before the shoulder there is no zero point, so FCL holds the top to the
        // left.
        if (low > 0) add(low - 1, 0.0);
    } else {
        add(below, 0.0);
        // A truncated rise stops short of the top. With truth 100 and rise 3, the slope is 33, the
        // rise reaches 66 one code before the shoulder, and 99 falls short of 100.
        if (!exact && rise >= 2 && riseSlope * rise != truth) add(low - 1, degreeOf(riseSlope * (rise - 1)));
    }
    add(low, top);
    if (coreEnd != low) add(coreEnd, top);
    // The residual is the degree left at the foot. For a step it is the full truth; for exact
    // edges it is 0; otherwise, with truth 100 and fall 3, it is 100 − 99 = 1.
    const uint32_t residual = fallIsStep ? truth : exact ? 0 : truth - fallSlope * fall;
    if (!fallIsStep) add(above, degreeOf(residual));
    // The drop to 0 one code later is added only while that code lies in the range.
    if (residual > 0 && above < static_cast<int32_t>(VALUE_SCALE)) add(above + 1, 0.0);
    return points;
}

// top is the highest degree, which marks the shoulders on both sides.
bool dropEngineEdgePoints(Points& p, double minimum, double maximum) {
    const double span = maximum - minimum;
    double top = 0.0;
    for (const auto& point : p) top = std::max(top, point.second);
    const auto between = [top](double y) { return y > 0.0 && y < top; };
    bool found = false;
    std::size_t first = 0;
    while (first < p.size() && p[first].second != top) ++first;
    // The extra rising point is the one between 0 and top, right after a zero, and within 2.5
    // codes of the shoulder.
    if (first >= 2 && between(p[first - 1].second) && p[first - 2].second == 0.0 &&
        codesBetween(p[first - 1].first, p[first].first, span) <= 2.5) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(first - 1));
        found = true;
    }
    std::size_t last = p.size();
    while (last > 0 && p[last - 1].second != top) --last;
    // Reached only for an empty list, since top is always one of the degrees.
    if (last == 0) return found;
    --last;
    // After a falling residual, the zero point is erased and the residual set to 0, so the foot
    // lands where the residual was.
    if (last + 2 < p.size() && between(p[last + 1].second) && p[last + 2].second == 0.0 &&
        codesBetween(p[last + 1].first, p[last + 2].first, span) <= 2.5) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(last + 2));
        p[last + 1].second = 0.0;
        found = true;
    } else if (last + 2 == p.size() && between(p[last + 1].second) && p[last + 1].first >= maximum) {
        p[last + 1].second = 0.0;  // the residual a falling edge keeps at the end of the range
        found = true;
    }
    return found;
}

}  // namespace tavrel
