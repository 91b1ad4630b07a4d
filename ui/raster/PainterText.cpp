// Text in the bitmap font and the two stroked fonts.
#include <algorithm>
#include <cmath>

#include "ui/raster/FontSet.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Painter.h"
#include "ui/raster/PixelMath.h"

namespace tavrel {
namespace {

// Magnification of a stroked font by character size 1 to 10; size 4 is natural.
constexpr std::array<double, 10> STROKE_FACTORS = {0.6, 2.0 / 3.0, 0.75, 1.0, 4.0 / 3.0, 5.0 / 3.0, 2.0, 3.0, 4.0, 5.0};

// Only these two fonts are stroked; any other number becomes the bitmap font in setTextStyle.
bool isStroke(int font) { return font == FONT_TRIPLEX || font == FONT_SMALL; }

}  // namespace

void Painter::setTextStyle(int font, int direction, int charSize) {
    TextSettings& text = state_.text;
    text.font = isStroke(font) ? font : FONT_BITMAP;
    text.direction = direction == TEXT_VERTICAL ? TEXT_VERTICAL : TEXT_HORIZONTAL;
    // 0 or less picks 4 for a stroked font (its natural size) and 1 for the bitmap font; with the
    // cap at 10 this keeps charSize in 1..10, the range strokeScale indexes STROKE_FACTORS by.
    if (charSize <= 0) charSize = isStroke(text.font) ? 4 : 1;
    text.charSize = std::min(charSize, 10);
}

void Painter::setTextJustify(int horizontal, int vertical) {
    // Out-of-range values snap to the nearer end.
    state_.text.horizontal = std::clamp(horizontal, JUSTIFY_LEFT, JUSTIFY_RIGHT);
    state_.text.vertical = std::clamp(vertical, JUSTIFY_BOTTOM, JUSTIFY_TOP);
}

// Pixels per font unit: the cap height in pixels times the size factor, over the cap height in
// font units; at size 4 the factor is 1, so caps are exactly capPixels tall. 0 without the font,
// which makes stroked widths and heights 0.
double Painter::strokeScale() const {
    const StrokeFont* font = fonts_ ? fonts_->stroke(state_.text.font) : nullptr;
    if (font == nullptr || font->capHeight() <= 0) return 0;
    return FontSet::capPixels(state_.text.font) * STROKE_FACTORS[static_cast<std::size_t>(state_.text.charSize - 1)] /
           font->capHeight();
}

int Painter::textWidth(std::string_view text) const {
    // Characters times cell width, taken in 64 bits and clamped to int.
    if (!isStroke(state_.text.font))
        return clampToInt(static_cast<int64_t>(text.size()) * BitmapFont::SIZE * state_.text.charSize);
    const StrokeFont* font = fonts_ ? fonts_->stroke(state_.text.font) : nullptr;
    if (font == nullptr) return 0;
    int64_t units = 0;
    // Sums each glyph's advance in font units and rounds once for the whole string, not per glyph.
    for (char c : text) {
        const StrokeFont::Glyph& glyph = font->glyph(static_cast<uint8_t>(c));
        units += glyph.right - glyph.left;
    }
    return clampToInt(std::llround(static_cast<double>(units) * strokeScale() * FontSet::widthRatio(state_.text.font)));
}

int Painter::textHeight(std::string_view) const {
    // The string is not used: height depends only on font and size.
    if (!isStroke(state_.text.font)) return BitmapFont::SIZE * state_.text.charSize;
    const StrokeFont* font = fonts_ ? fonts_->stroke(state_.text.font) : nullptr;
    return font == nullptr ? 0 : static_cast<int>(std::lround(font->capHeight() * strokeScale()));
}

void Painter::outText(std::string_view text) {
    outTextXY(state_.position.x, state_.position.y, text);
    // Only horizontal, left-justified text moves the current position, by its width; other
    // settings leave it where it was.
    if (state_.text.direction == TEXT_HORIZONTAL && state_.text.horizontal == JUSTIFY_LEFT)
        state_.position.x = clampToInt(int64_t{state_.position.x} + textWidth(text));
}

void Painter::outTextXY(int x, int y, std::string_view text) {
    const TextSettings& settings = state_.text;
    // thickness is the text's height across its direction of writing.
    int length = textWidth(text), thickness = textHeight(text);
    bool vertical = settings.direction == TEXT_VERTICAL;
    // The text's box on the screen; justification places it around (x, y).
    int boxWidth = vertical ? thickness : length, boxHeight = vertical ? length : thickness;
    int64_t left = screenX(x), top = screenY(y);
    if (settings.horizontal == JUSTIFY_CENTER) left -= boxWidth / 2;
    // Puts the box's last column at x: a width of 16 at x = 100 spans 85..100. Bottom does the
    // same for the last row; centre moves back by half.
    if (settings.horizontal == JUSTIFY_RIGHT) left -= boxWidth - 1;
    if (settings.vertical == JUSTIFY_CENTER) top -= boxHeight / 2;
    if (settings.vertical == JUSTIFY_BOTTOM) top -= boxHeight - 1;
    // The watcher gets the box in screen coordinates before drawing; empty text is not reported.
    if (textWatcher_ && !text.empty()) textWatcher_(TextBox{left, top, left + boxWidth - 1, top + boxHeight - 1}, text);
    if (isStroke(settings.font))
        drawStrokeText(left, top, text);
    else
        drawBitmapText(left, top, text);
    target_.markChanged();
}

void Painter::drawBitmapText(int64_t left, int64_t top, std::string_view text) {
    if (fonts_ == nullptr) return;
    const int size = state_.text.charSize, cell = BitmapFont::SIZE * size;
    const bool vertical = state_.text.direction == TEXT_VERTICAL;
    // Vertical characters stack upward from the box's last row.
    const int64_t bottom = top + static_cast<int64_t>(text.size()) * cell - 1;
    const Clip c = clipRect();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const BitmapFont::Glyph& glyph = fonts_->bitmap().glyph(static_cast<uint8_t>(text[i]));
        int64_t along = static_cast<int64_t>(i) * cell;
        // Horizontal cells wholly outside the clip columns are skipped; vertical text has no such
        // test.
        if (!vertical && (left + along > c.right || left + along + cell <= c.left)) continue;
        for (int row = 0; row < BitmapFont::SIZE; ++row) {
            for (int column = 0; column < BitmapFont::SIZE; ++column) {
                // Bit 7 of a glyph row is its leftmost column.
                if (!((glyph[static_cast<std::size_t>(row)] >> (7 - column)) & 1)) continue;
                // Vertical text is turned a quarter counter-clockwise: glyph tops face left.
                int64_t px = vertical ? left + row * size : left + along + column * size;
                // A glyph column counts upward from its cell's bottom, and size - 1 moves to the
                // top row of that column's block.
                int64_t py = vertical ? bottom - along - column * size - (size - 1) : top + row * size;
                // Each set glyph pixel becomes a size by size block.
                for (int dy = 0; dy < size; ++dy)
                    for (int dx = 0; dx < size; ++dx) plot(px + dx, py + dy, state_.color);
            }
        }
    }
}

void Painter::drawStrokeText(int64_t left, int64_t top, std::string_view text) {
    const StrokeFont* font = fonts_ ? fonts_->stroke(state_.text.font) : nullptr;
    if (font == nullptr) return;
    const double scale = strokeScale();
    const double widthScale = scale * FontSet::widthRatio(state_.text.font);
    const bool vertical = state_.text.direction == TEXT_VERTICAL;
    const int thickness = textHeight(text);
    // The baseline: a row for horizontal text, a column for vertical text
    // (which starts at the bottom of its box and runs upward).
    const double baseline = static_cast<double>(vertical ? left + thickness - 1 : top + thickness - 1);
    // Where the pen starts: the left edge for horizontal text, the box's bottom row for vertical
    // text.
    const double origin = static_cast<double>(vertical ? top + textWidth(text) - 1 : left);
    double pen = 0;
    for (char c : text) {
        const StrokeFont::Glyph& glyph = font->glyph(static_cast<uint8_t>(c));
        auto place = [&](int fx, int fy, int64_t& sx, int64_t& sy) {
            // Font x runs from the glyph's left edge along the writing, font y from the font's
            // baseline across it; vertical text turns this so along runs up the screen.
            double along = pen + (fx - glyph.left) * widthScale;
            double across = (fy - font->baseline()) * scale;
            sx = std::llround(vertical ? baseline + across : origin + along);
            sy = std::llround(vertical ? origin - along : baseline + across);
        };
        for (const StrokeFont::Segment& s : glyph.segments) {
            int64_t x1, y1, x2, y2;
            place(s.x1, s.y1, x1, y1);
            place(s.x2, s.y2, x2, y2);
            rasterLine(x1, y1, x2, y2, 0xFFFF, false, state_.color);
        }
        // Advances by the scaled glyph width, the same units textWidth sums.
        pen += (glyph.right - glyph.left) * widthScale;
    }
}

}  // namespace tavrel
