/*
 * Draws in software into one framebuffer. Public calls take viewport-relative ints and convert
 * them to 64-bit screen coordinates with screenX and screenY. Lines and outlines then go to
 * rasterLine, and bars and polygons go to fillSpan; both cut each pixel or span to clipRect before
 * writing bytes into the target's rows. All settings live in state_, whose setters mask colours to
 * 4 bits and fall back to defaults for unknown styles. Methods that write through row pointers end
 * with target_.markChanged, which the private helpers leave to them. getImage and putImage copy
 * rows between the framebuffer and an Image.
 */
#include "ui/raster/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/raster/Framebuffer.h"
#include "ui/raster/Image.h"
#include "ui/raster/PixelMath.h"

namespace tavrel {
namespace {

using Pattern = std::array<uint8_t, 8>;

// Rows of the predefined 8x8 fill patterns, bit 7 the leftmost pixel.
constexpr std::array<Pattern, 12> FILL_PATTERNS = {{
    {0, 0, 0, 0, 0, 0, 0, 0},                                  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},          // solid
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},                      // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},          // light ///
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},          // ///
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},          // \\\ .
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},          // light \\\ .
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},          // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},          // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},          // interleave
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},          // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},          // close dots
}};

// Patterns for LINE_SOLID to LINE_DASHED, indexed by style number; LINE_USER takes its pattern
// from the caller instead.
constexpr std::array<uint16_t, 4> LINE_PATTERNS = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

// i * d / n rounded to nearest, halves away from zero; n > 0, 0 <= i <= n.
// Coordinates span up to 2^33, so the product is taken in 128 bits.
int64_t roundedRatio(int64_t i, int64_t d, int64_t n) {
    // A zero difference gives 0 without dividing.
    if (d == 0) return 0;
    // Screen-sized lines stay in 64 bits: |i * d| < 2^60 leaves room for 2a + n.
    constexpr int64_t SMALL = int64_t{1} << 30;
    if (n < SMALL && d < SMALL && d > -SMALL) {
        const int64_t a = i * d;
        // Adding n before dividing by 2n rounds: i = 1, d = 1, n = 2 gives (2 + 2) / 4 = 1, and d
        // = -1 gives -1, so halves round away from zero on both sides.
        return a >= 0 ? (2 * a + n) / (2 * n) : -((-2 * a + n) / (2 * n));
    }
    // Beyond the 2^30 bounds, i * d and 2a + n could pass 2^63, so the same rounding is done in
    // 128 bits.
    const __int128 a = static_cast<__int128>(i) * d;
    const __int128 twiceN = static_cast<__int128>(2) * n;
    return static_cast<int64_t>(a >= 0 ? (2 * a + n) / twiceN : -((-2 * a + n) / twiceN));
}

}  // namespace

Painter::Painter(Framebuffer& target, const FontSet* fonts) : target_(target), fonts_(fonts) {}

void Painter::reset() { state_ = PainterState{}; }

void Painter::setState(const PainterState& state) {
    state_ = state;
    // setViewport either copies the viewport again or ignores an empty one (the copy above stays),
    // and it resets the position to (0, 0), so the saved position is put back after it.
    setViewport(state.viewport.left, state.viewport.top, state.viewport.right, state.viewport.bottom,
                state.viewport.clip);
    state_.position = state.position;
}

Painter::Clip Painter::clipRect() const {
    // Without clipping, the whole screen bounds drawing; either way the rectangle stays within
    // 0..maxX and 0..maxY, so row indexes taken from it lie on the screen.
    if (!state_.viewport.clip) return {0, 0, maxX(), maxY()};
    return visibleViewport();
}

// The viewport cut to the screen; empty (left > right or top > bottom) when
// it lies wholly off the screen.
Painter::Clip Painter::visibleViewport() const {
    const ViewportSettings& v = state_.viewport;
    // A viewport from (-20, 10) to (700, 500) gives (0, 10) to (639, 479), while screenX still
    // adds -20 as the origin.
    return {std::max(v.left, 0), std::max(v.top, 0), std::min(v.right, maxX()), std::min(v.bottom, maxY())};
}

// The 64-bit result keeps an int coordinate plus an int origin from overflowing.
int64_t Painter::screenX(int64_t x) const { return x + state_.viewport.left; }
int64_t Painter::screenY(int64_t y) const { return y + state_.viewport.top; }

void Painter::setViewport(int left, int top, int right, int bottom, bool clip) {
    // An empty rectangle leaves both viewport and position unchanged.
    if (left > right || top > bottom) return;
    state_.viewport = {left, top, right, bottom, clip};
    state_.position = {0, 0};
}

void Painter::clearViewport() {
    const Clip visible = visibleViewport();
    // The left <= right test skips every row when the viewport is off screen sideways; top >
    // bottom stops the loop by itself.
    for (int y = visible.top; y <= visible.bottom && visible.left <= visible.right; ++y)
        std::memset(target_.row(y) + visible.left, state_.backgroundColor,
                    static_cast<std::size_t>(visible.right - visible.left + 1));
    target_.markChanged();
    state_.position = {0, 0};
}

void Painter::clearScreen() {
    target_.fill(state_.backgroundColor);
    state_.position = {0, 0};
}

void Painter::setFillStyle(int pattern, int color) {
    // FILL_USER may be chosen here too and reuses the userPattern that was last stored.
    state_.fill.pattern = (pattern >= FILL_EMPTY && pattern <= FILL_USER) ? pattern : FILL_SOLID;
    // Colour 17 becomes 1.
    state_.fill.color = color & 15;
}

void Painter::setFillPattern(const std::array<uint8_t, 8>& rows, int color) {
    state_.fill.pattern = FILL_USER;
    state_.fill.userPattern = rows;
    state_.fill.color = color & 15;
}

void Painter::setLineStyle(int style, uint16_t pattern, int thickness) {
    if (style < LINE_SOLID || style > LINE_USER) style = LINE_SOLID;
    state_.line.style = style;
    // Styles 0..3 index LINE_PATTERNS; the range check above keeps LINE_USER and unknown styles
    // from indexing it.
    state_.line.pattern = style == LINE_USER ? pattern : LINE_PATTERNS[static_cast<std::size_t>(style)];
    state_.line.thickness = thickness > 1 ? THICKNESS_THICK : THICKNESS_NORMAL;
}

void Painter::plot(int64_t sx, int64_t sy, int color) { plotIn(clipRect(), sx, sy, color); }

void Painter::plotIn(const Clip& c, int64_t sx, int64_t sy, int color) {
    if (sx < c.left || sx > c.right || sy < c.top || sy > c.bottom) return;
    target_.row(static_cast<int>(sy))[sx] = static_cast<uint8_t>(color);
}

void Painter::plotWide(int64_t sx, int64_t sy, int color, bool acrossX, bool acrossY) {
    plotWideIn(clipRect(), sx, sy, color, acrossX, acrossY);
}

void Painter::plotWideIn(const Clip& c, int64_t sx, int64_t sy, int color, bool acrossX, bool acrossY) {
    // Each extra pixel is clipped on its own, so a thick pixel at the clip edge loses only the
    // neighbour outside.
    plotIn(c, sx, sy, color);
    if (acrossX) {
        plotIn(c, sx - 1, sy, color);
        plotIn(c, sx + 1, sy, color);
    }
    if (acrossY) {
        plotIn(c, sx, sy - 1, color);
        plotIn(c, sx, sy + 1, color);
    }
}

void Painter::rasterLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t pattern, bool thick, int color) {
    int64_t dx = x2 - x1, dy = y2 - y1;
    // n is the step count along the major axis; one pixel is placed per step, for i = 0..n.
    int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    if (n == 0) {
        // A zero-length line is a single pixel, drawn only when pattern bit 15 is set, widened
        // both ways when thick.
        if (pattern & 0x8000) plotWide(x1, y1, color, thick, thick);
        return;
    }
    // Only the steps whose major coordinate can reach the clip rectangle.
    Clip c = clipRect();
    int64_t margin = thick ? 1 : 0;
    // For thick lines the range of the major coordinate is widened by one pixel on each side.
    int64_t lo = (xMajor ? c.left : c.top) - margin, hi = (xMajor ? c.right : c.bottom) + margin;
    int64_t start = xMajor ? x1 : y1;
    int64_t delta = xMajor ? dx : dy;
    int64_t first, last;
    // Step i sits at start + i when the major coordinate rises and at start - i otherwise; solving
    // lo <= position <= hi gives first and last. From x = -10 to 700 with clip 0..639, first = 10
    // (x = 0) and last = 649 (x = 639); first > last skips the loop.
    if (delta > 0) {
        first = std::max<int64_t>(0, lo - start);
        last = std::min<int64_t>(n, hi - start);
    } else {
        first = std::max<int64_t>(0, start - hi);
        last = std::min<int64_t>(n, start - lo);
    }
    for (int64_t i = first; i <= last; ++i) {
        // The pattern bit comes from the step count from the line's start, not from the first
        // visible step, so clipping leaves dashes where they would fall unclipped.
        if (!((pattern >> (15 - i % 16)) & 1)) continue;
        // The major coordinate moves one pixel per step; the minor one is i/n of its difference,
        // rounded to the nearest pixel.
        int64_t x = xMajor ? x1 + (dx > 0 ? i : -i) : x1 + roundedRatio(i, dx, n);
        int64_t y = xMajor ? y1 + roundedRatio(i, dy, n) : y1 + (dy > 0 ? i : -i);
        // Thick lines widen across the minor axis: vertically for x-major lines, sideways for
        // y-major ones.
        plotWideIn(c, x, y, color, thick && !xMajor, thick && xMajor);
    }
}

void Painter::styledLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    rasterLine(screenX(x1), screenY(y1), screenX(x2), screenY(y2), state_.line.pattern,
               state_.line.thickness == THICKNESS_THICK, state_.color);
}

void Painter::moveTo(int x, int y) { state_.position = {x, y}; }

// Relative moves stop at the ends of the int range instead of wrapping.
void Painter::moveRel(int dx, int dy) {
    moveTo(clampToInt(int64_t{state_.position.x} + dx), clampToInt(int64_t{state_.position.y} + dy));
}

void Painter::lineTo(int x, int y) {
    line(state_.position.x, state_.position.y, x, y);
    // The position moves to the end point whether or not any of the line was visible.
    state_.position = {x, y};
}

void Painter::lineRel(int dx, int dy) {
    lineTo(clampToInt(int64_t{state_.position.x} + dx), clampToInt(int64_t{state_.position.y} + dy));
}

void Painter::line(int x1, int y1, int x2, int y2) {
    styledLine(x1, y1, x2, y2);
    target_.markChanged();
}

void Painter::rectangle(int left, int top, int right, int bottom) {
    // Each side is its own styled line, so the pattern restarts at every corner.
    styledLine(left, top, right, top);
    styledLine(right, top, right, bottom);
    styledLine(right, bottom, left, bottom);
    styledLine(left, bottom, left, top);
    target_.markChanged();
}

bool Painter::fillBit(int64_t sx, int64_t sy) const {
    const FillSettings& fill = state_.fill;
    // FILL_PATTERNS has no entry for FILL_USER, which reads the stored rows instead.
    const Pattern& rows = fill.pattern == FILL_USER ? fill.userPattern : FILL_PATTERNS[static_cast<std::size_t>(fill.pattern)];
    // Screen coordinates mod 8 pick the bit, so the pattern stays anchored to the screen: x = 10,
    // y = 3 reads row 3, bit 7 - 2 = 5.
    return (rows[static_cast<std::size_t>(sy & 7)] >> (7 - (sx & 7))) & 1;
}

void Painter::fillSpan(int64_t sy, int64_t sx1, int64_t sx2) {
    Clip c = clipRect();
    if (sy < c.top || sy > c.bottom) return;
    // The ends may come in either order; a span cut to nothing by the clip rectangle draws
    // nothing.
    if (sx1 > sx2) std::swap(sx1, sx2);
    sx1 = std::max<int64_t>(sx1, c.left);
    sx2 = std::min<int64_t>(sx2, c.right);
    if (sx1 > sx2) return;
    uint8_t* row = target_.row(static_cast<int>(sy));
    int pattern = state_.fill.pattern;
    if (pattern == FILL_SOLID || pattern == FILL_EMPTY) {
        // Solid and empty fills need no per-pixel bit test and are written with memset; FILL_EMPTY
        // writes the background colour.
        int color = pattern == FILL_SOLID ? state_.fill.color : state_.backgroundColor;
        std::memset(row + sx1, color, static_cast<std::size_t>(sx2 - sx1 + 1));
        return;
    }
    for (int64_t x = sx1; x <= sx2; ++x)
        row[x] = static_cast<uint8_t>(fillBit(x, sy) ? state_.fill.color : state_.backgroundColor);
}

void Painter::bar(int left, int top, int right, int bottom) {
    // Only top and bottom are ordered here; fillSpan orders left and right.
    if (top > bottom) std::swap(top, bottom);
    Clip c = clipRect();
    // Rows are cut to the clip rectangle first, so a tall bar does not visit rows that fillSpan
    // would reject.
    int64_t first = std::max<int64_t>(screenY(top), c.top), last = std::min<int64_t>(screenY(bottom), c.bottom);
    for (int64_t y = first; y <= last; ++y) fillSpan(y, screenX(left), screenX(right));
    target_.markChanged();
}

void Painter::bar3d(int left, int top, int right, int bottom, int depth, bool withTop) {
    bar(left, top, right, bottom);
    rectangle(left, top, right, bottom);
    if (depth == 0) return;
    // The back face sits depth pixels right and up, with the sums in 64 bits: left 10, top 50,
    // depth 5 puts the back top-left corner at (15, 45).
    const int64_t backLeft = int64_t{left} + depth, backRight = int64_t{right} + depth;
    const int64_t backTop = int64_t{top} - depth, backBottom = int64_t{bottom} - depth;
    if (withTop) {
        styledLine(left, top, backLeft, backTop);
        styledLine(backLeft, backTop, backRight, backTop);
        styledLine(right, top, backRight, backTop);
    }
    // The back right edge and the lower connecting edge are drawn with or without the top face.
    styledLine(backRight, backTop, backRight, backBottom);
    styledLine(backRight, backBottom, right, bottom);
    target_.markChanged();
}

void Painter::drawPoly(std::span<const Point> points) {
    // Fewer than two points draw nothing; the path stays open unless the caller repeats the first
    // point.
    for (std::size_t i = 1; i < points.size(); ++i)
        styledLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    target_.markChanged();
}

void Painter::fillPoly(std::span<const Point> points) {
    // Returning here keeps points[0] from being read on an empty span.
    if (points.empty()) return;
    std::size_t n = points.size();
    int64_t minY = screenY(points[0].y), maxY = minY;
    for (const Point& p : points) {
        minY = std::min(minY, screenY(p.y));
        maxY = std::max(maxY, screenY(p.y));
    }
    Clip c = clipRect();
    std::vector<double> crossings;
    // Rows run from the polygon's top to its bottom, cut to the clip rectangle.
    for (int64_t y = std::max<int64_t>(minY, c.top); y <= std::min<int64_t>(maxY, c.bottom); ++y) {
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const Point& a = points[i];
            // The modulo joins the last point back to the first, so the polygon is always closed.
            const Point& b = points[(i + 1) % n];
            int64_t ya = screenY(a.y), yb = screenY(b.y);
            // Horizontal edges add no crossing; the outline drawn at the end covers them.
            if (ya == yb) continue;
            int64_t lo = std::min(ya, yb), hi = std::max(ya, yb);
            // Each edge counts from its upper end, the lowest row from its lower end.
            if (!((y >= lo && y < hi) || (y == hi && y == maxY))) continue;
            double xa = static_cast<double>(screenX(a.x)), xb = static_cast<double>(screenX(b.x));
            // The crossing x is interpolated in double along the edge and is rounded only when its
            // span is filled.
            crossings.push_back(xa + (xb - xa) * static_cast<double>(y - ya) / static_cast<double>(yb - ya));
        }
        // Sorted crossings pair first with second, third with fourth, and so on; an odd leftover
        // is ignored. For a square from (0, 0) to (10, 10), row 10 is maxY, so both sides count
        // there from their lower ends, giving crossings 0 and 10.
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            fillSpan(y, std::llround(crossings[i]), std::llround(crossings[i + 1]));
    }
    // The outline is drawn after the fill so it lies on top, closing back to the first point.
    for (std::size_t i = 0; i < n; ++i)
        styledLine(points[i].x, points[i].y, points[(i + 1) % n].x, points[(i + 1) % n].y);
    target_.markChanged();
}

void Painter::putPixel(int x, int y, int color) {
    // The colour is masked to 4 bits, and the pixel is clipped like other drawing.
    plot(screenX(x), screenY(y), color & 15);
    target_.markChanged();
}

int Painter::getPixel(int x, int y) const {
    int64_t sx = screenX(x), sy = screenY(y);
    // Only the screen bounds are checked here, not the viewport clip.
    if (sx < 0 || sx > maxX() || sy < 0 || sy > maxY()) return 0;
    return target_.pixel(static_cast<int>(sx), static_cast<int>(sy));
}

uint16_t Painter::imageSize(int left, int top, int right, int bottom) {
    const int64_t width = std::llabs(int64_t{right} - left) + 1;
    const int64_t height = std::llabs(int64_t{bottom} - top) + 1;
    if (width > IMAGE_TOO_LARGE * 8 || height > IMAGE_TOO_LARGE) return IMAGE_TOO_LARGE;  // the product would overflow
    // An 8x8 area needs 6 + 4 * 1 * 8 = 38 bytes; the whole 640x480 screen needs 6 + 4 * 80 * 480
    // = 153606, which is reported as IMAGE_TOO_LARGE.
    const int64_t bytes = 6 + 4 * ((width + 7) / 8) * height;
    // A result of exactly 0xFFFF also counts as too large, so no real size equals the marker.
    return bytes >= IMAGE_TOO_LARGE ? IMAGE_TOO_LARGE : static_cast<uint16_t>(bytes);
}

bool Painter::getImage(int left, int top, int right, int bottom, Image& into) const {
    // The corners may come in either order; the area is taken relative to the viewport and cut to
    // the screen, not to the clip rectangle.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    int64_t x1 = std::max<int64_t>(screenX(left), 0), x2 = std::min<int64_t>(screenX(right), maxX());
    int64_t y1 = std::max<int64_t>(screenY(top), 0), y2 = std::min<int64_t>(screenY(bottom), maxY());
    if (x1 > x2 || y1 > y2) {
        // With nothing on screen the image is left empty, and putImage does nothing with it.
        into.resize(0, 0);
        return false;
    }
    into.resize(static_cast<int>(x2 - x1 + 1), static_cast<int>(y2 - y1 + 1));
    for (int y = 0; y < into.height(); ++y)
        std::memcpy(into.row(y), target_.row(static_cast<int>(y1) + y) + x1, static_cast<std::size_t>(into.width()));
    return true;
}

void Painter::putImage(int left, int top, const Image& image, int op) {
    if (image.empty()) return;
    Clip c = clipRect();
    int64_t x0 = screenX(left), y0 = screenY(top);
    // The image is cut to the clip rectangle; x1 - x0 and y - y0 are how far into the image the
    // visible part begins. With x0 = -3 and clip left 0, reading starts at column 3.
    int64_t x1 = std::max<int64_t>(x0, c.left), x2 = std::min<int64_t>(x0 + image.width() - 1, c.right);
    int64_t y1 = std::max<int64_t>(y0, c.top), y2 = std::min<int64_t>(y0 + image.height() - 1, c.bottom);
    // The x1 <= x2 guard skips every row when nothing is visible sideways.
    for (int64_t y = y1; y <= y2 && x1 <= x2; ++y) {
        const uint8_t* source = image.row(static_cast<int>(y - y0)) + (x1 - x0);
        uint8_t* dest = target_.row(static_cast<int>(y)) + x1;
        auto count = static_cast<std::size_t>(x2 - x1 + 1);
        // Op values outside PUT_COPY..PUT_NOT copy, like PUT_COPY.
        if (op == PUT_COPY || op < PUT_COPY || op > PUT_NOT) {
            std::memcpy(dest, source, count);
            continue;
        }
        for (std::size_t i = 0; i < count; ++i) {
            switch (op) {
                case PUT_XOR: dest[i] ^= source[i]; break;
                case PUT_OR: dest[i] |= source[i]; break;
                case PUT_AND: dest[i] &= source[i]; break;
                // PUT_NOT writes the inverted source masked to 4 bits, ignoring the screen: 0x05
                // becomes 0x0A.
                default: dest[i] = static_cast<uint8_t>(~source[i] & 15); break;
            }
        }
    }
    target_.markChanged();
}

}  // namespace tavrel
