// Circles, ellipses, arcs and their filled forms, and the flood fill.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "ui/raster/Framebuffer.h"
#include "ui/raster/Painter.h"

namespace tavrel {
namespace {

// Upper bound for both radii after clampRadius; it also caps the halfWidth table in curveFill at
// 32768 entries.
constexpr int MAX_RADIUS = 32767;

// An offset from the ellipse centre in the first quarter; both values are zero or positive, and dy
// counts rows away from the centre.
struct QuadrantPoint {
    int dx, dy;
};

// Boundary pixels of one quarter of an ellipse (midpoint algorithm), dx and dy >= 0.
std::vector<QuadrantPoint> quadrant(int a, int b) {
    // Points run from the top (0, b) round to the side (a, 0); in the first region several points
    // can share a dy.
    std::vector<QuadrantPoint> points;
    // A zero radius gives a straight run along the other axis from 0 to the larger radius; both
    // zero give the single point (0, 0).
    if (a == 0 || b == 0) {
        for (int i = 0; i <= std::max(a, b); ++i) points.push_back(a == 0 ? QuadrantPoint{0, i} : QuadrantPoint{i, 0});
        return points;
    }
    // 64-bit because 2 * a2 * y reaches about 7e13 at the largest radius.
    const int64_t a2 = int64_t{a} * a, b2 = int64_t{b} * b;
    int64_t x = 0, y = b;
    // stepX and stepY track 2*b2*x and 2*a2*y; the first region lasts while the curve is flatter
    // than 45 degrees, that is while stepX < stepY.
    int64_t stepX = 0, stepY = 2 * a2 * y;
    // The ellipse function at the midpoint (x + 1, y - 1/2), in double for the quarter term.
    double d = static_cast<double>(b2) - static_cast<double>(a2) * b + static_cast<double>(a2) / 4.0;
    while (stepX < stepY) {
        points.push_back({static_cast<int>(x), static_cast<int>(y)});
        ++x;
        stepX += 2 * b2;
        // A negative value puts the midpoint inside, so the row stays; otherwise the curve drops a
        // row.
        if (d < 0) {
            d += static_cast<double>(stepX + b2);
        } else {
            --y;
            stepY -= 2 * a2;
            d += static_cast<double>(stepX - stepY + b2);
        }
    }
    // The second region restarts the decision at the midpoint (x + 1/2, y - 1).
    d = static_cast<double>(b2) * (x + 0.5) * (x + 0.5) + static_cast<double>(a2) * (y - 1) * (y - 1) -
        static_cast<double>(a2) * static_cast<double>(b2);
    // y falls by one each step down to 0, so every row reaches dy = 0; x moves out when the
    // midpoint is inside. For a = b = 1 the first loop gives (0, 1) and this loop (1, 0).
    while (y >= 0) {
        points.push_back({static_cast<int>(x), static_cast<int>(y)});
        --y;
        stepY -= 2 * a2;
        if (d > 0) {
            d += static_cast<double>(a2 - stepY);
        } else {
            ++x;
            stepX += 2 * b2;
            d += static_cast<double>(stepX - stepY + a2);
        }
    }
    return points;
}

// Degrees counter-clockwise from 3 o'clock; end - start >= 360 is the whole turn.
class AngleRange {
public:
    // The span is taken in 64 bits so it cannot overflow; only 360 or more is full, so the pair
    // 370, 10 leaves just the angle 10.
    AngleRange(int start, int end) : full_(int64_t{end} - start >= 360) {
        // Normalises to 0..359 even for negative input: -90 gives 270.
        start_ = ((start % 360) + 360) % 360;
        end_ = ((end % 360) + 360) % 360;
    }
    bool full() const { return full_; }
    bool contains(double degrees) const {
        if (full_) return true;
        if (start_ <= end_) return degrees >= start_ - 1e-9 && degrees <= end_ + 1e-9;
        // A range wrapping past 0, such as 300 to 30, accepts angles at or above 300 or at or
        // below 30.
        return degrees >= start_ - 1e-9 || degrees <= end_ + 1e-9;
    }

private:
    bool full_;
    int start_, end_;
};

// Angle of the offset (dx, dy) (screen y down) on an ellipse with radii a and b.
double angleOf(int dx, int dy, int a, int b) {
    if (dx == 0 && dy == 0) return 0;
    // Scaling x by b and y by a turns (a cos t, b sin t) into a multiple of (cos t, sin t), so the
    // result is the parameter t that radius uses; with a zero radius the raw offsets are used.
    double x = a > 0 && b > 0 ? static_cast<double>(dx) * b : dx;
    // Negated because screen rows grow downward while angles turn counter-clockwise.
    double y = a > 0 && b > 0 ? -static_cast<double>(dy) * a : -dy;
    double degrees = std::atan2(y, x) * 180.0 / std::numbers::pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// A negative radius counts by its size; INT32_MIN is mapped first because its absolute value does
// not fit in int.
int clampRadius(int r) { return std::clamp(std::abs(r == INT32_MIN ? MAX_RADIUS : r), 0, MAX_RADIUS); }

}  // namespace

void Painter::curveOutline(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    int a = clampRadius(xRadius), b = clampRadius(yRadius);
    AngleRange range(startAngle, endAngle);
    bool thick = state_.line.thickness == THICKNESS_THICK;
    int64_t cx = screenX(x), cy = screenY(y);
    for (const QuadrantPoint& p : quadrant(a, b)) {
        const int signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
        for (int q = 0; q < 4; ++q) {
            int dx = p.dx * signs[q][0], dy = p.dy * signs[q][1];
            // Axis points would repeat when mirrored, so the mirrored copies are skipped.
            if ((q == 1 || q == 2) && p.dx == 0) continue;  // the same pixel as quarter 0 or 3
            if ((q == 2 || q == 3) && p.dy == 0) continue;
            if (range.contains(angleOf(dx, dy, a, b))) plotWide(cx + dx, cy + dy, state_.color, thick, thick);
        }
    }
}

void Painter::curveFill(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    int a = clampRadius(xRadius), b = clampRadius(yRadius);
    AngleRange range(startAngle, endAngle);
    // halfWidth[dy] is the widest boundary dx on the row dy from the centre, dy in 0..b; the max
    // keeps the outermost of points sharing a row.
    std::vector<int> halfWidth(static_cast<std::size_t>(b) + 1, 0);
    for (const QuadrantPoint& p : quadrant(a, b)) halfWidth[static_cast<std::size_t>(p.dy)] = std::max(halfWidth[static_cast<std::size_t>(p.dy)], p.dx);
    Clip c = clipRect();
    int64_t cx = screenX(x), cy = screenY(y);
    for (int64_t sy = std::max<int64_t>(cy - b, c.top); sy <= std::min<int64_t>(cy + b, c.bottom); ++sy) {
        int dy = static_cast<int>(sy - cy);
        int half = halfWidth[static_cast<std::size_t>(std::abs(dy))];
        if (range.full()) {
            fillSpan(sy, cx - half, cx + half);
            continue;
        }
        int64_t first = std::max<int64_t>(cx - half, c.left), last = std::min<int64_t>(cx + half, c.right);
        int64_t runStart = -1;
        // Column last + 1 is never inside, so it closes a run that reaches the right edge.
        for (int64_t sx = first; sx <= last + 1; ++sx) {
            // Consecutive inside columns become one fillSpan; for the range 0..90 a row above the
            // centre gives one run from cx to cx + half, since dx = 0 there has angle 90.
            bool inside = sx <= last && range.contains(angleOf(static_cast<int>(sx - cx), dy, a, b));
            if (inside && runStart < 0) runStart = sx;
            if (!inside && runStart >= 0) {
                fillSpan(sy, runStart, sx - 1);
                runStart = -1;
            }
        }
    }
}

void Painter::radius(int x, int y, int angle, int xRadius, int yRadius) {
    double radians = angle * std::numbers::pi / 180.0;
    int a = clampRadius(xRadius), b = clampRadius(yRadius);
    styledLine(x, y, int64_t{x} + std::lround(a * std::cos(radians)), int64_t{y} - std::lround(b * std::sin(radians)));
}

void Painter::circle(int x, int y, int radius) { ellipse(x, y, 0, 360, radius, radius); }

void Painter::arc(int x, int y, int startAngle, int endAngle, int radius) {
    ellipse(x, y, startAngle, endAngle, radius, radius);
}

void Painter::ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    curveOutline(x, y, startAngle, endAngle, xRadius, yRadius);
    target_.markChanged();
}

// Filled first so the outline is drawn over the interior.
void Painter::fillEllipse(int x, int y, int xRadius, int yRadius) {
    curveFill(x, y, 0, 360, xRadius, yRadius);
    curveOutline(x, y, 0, 360, xRadius, yRadius);
    target_.markChanged();
}

void Painter::pieSlice(int x, int y, int startAngle, int endAngle, int radius) {
    sector(x, y, startAngle, endAngle, radius, radius);
}

void Painter::sector(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    curveFill(x, y, startAngle, endAngle, xRadius, yRadius);
    curveOutline(x, y, startAngle, endAngle, xRadius, yRadius);
    // Only a partial range gets straight edges from the centre.
    if (!AngleRange(startAngle, endAngle).full()) {
        radius(x, y, startAngle, xRadius, yRadius);
        radius(x, y, endAngle, xRadius, yRadius);
    }
    target_.markChanged();
}

// Scanline flood fill from the seed, bounded by border-colour pixels and the clip rectangle.
void Painter::floodFill(int x, int y, int borderColor) {
    Clip c = clipRect();
    int64_t seedX = screenX(x), seedY = screenY(y);
    uint8_t border = static_cast<uint8_t>(borderColor & 15);
    // A seed outside the clip rectangle draws nothing and does not mark the target changed.
    if (seedX < c.left || seedX > c.right || seedY < c.top || seedY > c.bottom) return;
    const int width = c.right - c.left + 1, height = c.bottom - c.top + 1;
    std::vector<uint8_t> seen(static_cast<std::size_t>(width) * height, 0);
    // Open means in no span yet and not the border colour; only the low four bits of borderColor
    // are compared.
    auto open = [&](int sx, int sy) {
        return !seen[static_cast<std::size_t>(sy - c.top) * width + (sx - c.left)] && target_.row(sy)[sx] != border;
    };
    struct Span {
        int y, left, right;
    };
    std::vector<Span> spans;
    std::vector<Point> stack{{static_cast<int>(seedX), static_cast<int>(seedY)}};
    while (!stack.empty()) {
        Point p = stack.back();
        stack.pop_back();
        if (!open(p.x, p.y)) continue;
        int left = p.x, right = p.x;
        while (left > c.left && open(left - 1, p.y)) --left;
        while (right < c.right && open(right + 1, p.y)) ++right;
        // Marked before scanning the neighbour rows, so no later span takes these pixels again.
        std::fill_n(seen.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(p.y - c.top) * width + (left - c.left)),
                    right - left + 1, uint8_t{1});
        // Painting waits until the search ends, so every test reads the original pixels, never the
        // fill's own colour.
        spans.push_back({p.y, left, right});
        for (int ny : {p.y - 1, p.y + 1}) {
            if (ny < c.top || ny > c.bottom) continue;
            bool inRun = false;
            for (int sx = left; sx <= right; ++sx) {
                bool fillable = open(sx, ny);
                // One seed per run of open pixels, at the run's first pixel.
                if (fillable && !inRun) stack.push_back({sx, ny});
                inRun = fillable;
            }
        }
    }
    for (const Span& span : spans) fillSpan(span.y, span.left, span.right);
    target_.markChanged();
}

}  // namespace tavrel
