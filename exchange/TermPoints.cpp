#include "exchange/TermPoints.h"

#include <cmath>

#include "engine/ScaledValue.h"
#include "language/SegmentRecords.h"

namespace tavrel {

namespace {

double codesBetween(double from, double to, double span) { return std::fabs(to - from) / span * VALUE_SCALE; }

}  // namespace

float valueOfCode(const ScaledValue& value, uint16_t code) {
    const float decoded = value.decode(code);
    if (value.encode(decoded) == code) return decoded;
    const double span = static_cast<double>(value.maximum()) - value.minimum();
    return static_cast<float>(value.minimum() + (code + 0.5) / VALUE_SCALE * span);
}

Points enginePoints(const SymbolDef& d, const ScaledValue& value) {
    const uint16_t below = value.encode(d.below);
    const uint16_t low = value.encode(d.low);
    const uint16_t high = value.encode(d.high);
    const uint16_t above = value.encode(d.above);
    const uint16_t truth = toTruth(d.truth);
    const bool ordered = below <= low && low <= high && high <= above && d.below <= d.low && d.high <= d.above;
    const auto degree = [](uint32_t truthUnits) { return static_cast<double>(fromTruth(static_cast<uint16_t>(truthUnits))); };
    Points points;
    if (d.below < d.low) {
        points.emplace_back(d.below, 0.0);
        const uint32_t rise = static_cast<uint32_t>(low - below);
        if (ordered && rise >= 2 && truth % rise != 0) {
            points.emplace_back(valueOfCode(value, static_cast<uint16_t>(low - 1)), degree(truth / rise * (rise - 1)));
        }
    } else if (d.low > value.minimum() && ordered && low > 0) {
        points.emplace_back(valueOfCode(value, static_cast<uint16_t>(low - 1)), 0.0);
    }
    points.emplace_back(d.low, d.truth);
    if (d.high != d.low) points.emplace_back(d.high, d.truth);
    if (d.high < d.above) {
        const uint32_t fall = static_cast<uint32_t>(above - high);
        if (ordered && fall >= 1 && truth % fall != 0 && above < 32768) {
            points.emplace_back(d.above, degree(truth - truth / fall * fall));
            points.emplace_back(valueOfCode(value, static_cast<uint16_t>(above + 1)), 0.0);
        } else {
            points.emplace_back(d.above, 0.0);
        }
    } else if (d.high < value.maximum() && ordered && high < 32768) {
        points.emplace_back(valueOfCode(value, static_cast<uint16_t>(high + 1)), 0.0);
    }
    return points;
}

void dropEngineEdgePoints(Points& p, double span) {
    double top = 0.0;
    for (const auto& point : p) top = std::max(top, point.second);
    const auto between = [top](double y) { return y > 0.0 && y < top; };
    std::size_t first = 0;
    while (first < p.size() && p[first].second != top) ++first;
    if (first >= 2 && between(p[first - 1].second) && p[first - 2].second == 0.0 &&
        codesBetween(p[first - 1].first, p[first].first, span) <= 2.5) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(first - 1));
    }
    std::size_t last = p.size();
    while (last > 0 && p[last - 1].second != top) --last;
    if (last == 0) return;
    --last;
    if (last + 2 < p.size() && between(p[last + 1].second) && p[last + 2].second == 0.0 &&
        codesBetween(p[last + 1].first, p[last + 2].first, span) <= 2.5) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(last + 2));
        p[last + 1].second = 0.0;
    }
}

}  // namespace tavrel
