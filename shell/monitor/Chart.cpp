/*
 * A plot window that maps world coordinates to its pixels and draws with a stored pen, a dotted
 * grid and optional axis labels. Graphics state is shared, so each drawing call first activates
 * the window and sets the line style and colour. Labels are planned by trying the ALL span, then
 * ENDS, without drawing anything. They are then drawn outside the window with clipping off, and
 * activate turns clipping back on. moveTo and drawTo keep a pixel position between calls.
 */
#include "shell/monitor/Chart.h"

#include <algorithm>
#include <cstdio>

#include "ui/raster/Graphics.h"

namespace tavrel {

namespace {

// Grid values of one axis: from minimum by step up to maximum.
template <typename Visit>
void forGridValues(float minimum, float maximum, float step, Visit visit) {
    // !(step > 0) also rejects a NaN step, which would otherwise never end the loop by value.
    if (!(step > 0)) return;
    for (int i = 0; i <= Chart::MAX_GRID_LINES; ++i) {
        const float value = minimum + static_cast<float>(i) * step;
        // The thousandth-of-a-step tolerance keeps an end value lost to rounding. With 0 to 1 in
        // steps of 0.1, the eleventh value computes to slightly over 1 and is still visited.
        if (value > maximum + step * 1e-3f) break;
        visit(value);
    }
}

int gridValueCount(float minimum, float maximum, float step) {
    int count = 0;
    forGridValues(minimum, maximum, step, [&](float) { ++count; });
    return count;
}

// The grid values a span of labels writes.
template <typename Visit>
void forLabelValues(float minimum, float maximum, float step, Chart::LabelSpan span, Visit visit) {
    if (span == Chart::LabelSpan::NONE) return;
    const int count = gridValueCount(minimum, maximum, step);
    int index = 0;
    forGridValues(minimum, maximum, step, [&](float value) {
        // count comes from the same walk as index, so the first and last values visited are the
        // ends.
        const bool end = index == 0 || index + 1 == count;
        ++index;
        if (span == Chart::LabelSpan::ALL || end) visit(value);
    });
}

// %.4g keeps labels short: 0.5 gives "0.5", 12345 gives "1.234e+04".
void labelText(char (&text)[24], float value) { std::snprintf(text, sizeof text, "%.4g", static_cast<double>(value)); }

}  // namespace

Chart::Chart(WindowSystem& windows, const ScreenArea& area) : TextWindow(windows, area, true, false) {}

void Chart::setRange(float xMinimum, float xMaximum, float yMinimum, float yMaximum) {
    setWorld(xMinimum, xMaximum, yMinimum, yMaximum);
}

void Chart::setPen(int color, int style, int thickness) {
    penColor_ = static_cast<int16_t>(color);
    penStyle_ = static_cast<int16_t>(style);
    penThickness_ = static_cast<int16_t>(thickness);
}

void Chart::applyPen() {
    // Another window may have changed the shared pen state, so it is set again on every call.
    activate();
    Graphics& g = graphics();
    g.setLineStyle(penStyle_, penThickness_, 0xFFFF);
    g.setDrawColor(penColor_);
}

void Chart::grid(float xStep, float yStep, bool labels) {
    activate();
    Graphics& g = graphics();
    g.setLineStyle(LINE_DOTTED, THICKNESS_NORMAL, 0xFFFF);
    g.setDrawColor(gridColor_);
    forGridValues(worldLeft(), worldRight(), xStep, [&](float x) {
        const int px = toPixelX(x);
        g.drawLine(px, 0, px, height());
    });
    forGridValues(worldBottom(), worldTop(), yStep, [&](float y) {
        const int py = toPixelY(y);
        g.drawLine(0, py, width(), py);
    });
    if (labels) drawLabels(xStep, yStep);
}

void Chart::applyLabelStyle() {
    graphics().setTextStyle(font(), TEXT_HORIZONTAL, charSize(), JUSTIFY_LEFT, JUSTIFY_BOTTOM);
}

int Chart::labelHeight() {
    applyLabelStyle();
    return graphics().textHeight("0");
}

int Chart::labelWidth(std::string_view text) {
    applyLabelStyle();
    return graphics().textWidth(text);
}

template <typename Place>
bool Chart::placeXLabels(float xStep, LabelSpan span, Place place) {
    Graphics& g = graphics();
    // Labels must stand at least half a blank's width apart.
    const int space = g.textWidth(" ") / 2;
    char text[24];
    bool apart = true;
    int freeFrom = 0;
    forLabelValues(worldLeft(), worldRight(), xStep, span, [&](float x) {
        labelText(text, x);
        const int width = g.textWidth(text);
        // A label is centred under its grid line and clamped into the window. In a 100-pixel
        // window, a 20-pixel label at pixel 95 starts at 85, which is clamped to 80.
        const int px = std::clamp(toPixelX(x) - width / 2, 0, std::max(0, int{this->width()} - width));
        // Each label must start after the previous one's end plus the space and end within the
        // width plus one pixel. place is called even after a failure, so drawing and testing share
        // one walk.
        apart = apart && px >= freeFrom && px + width <= int{this->width()} + 1;
        place(px, text);
        freeFrom = px + width + space;
    });
    return apart;
}

Chart::LabelSpan Chart::xLabelSpan(float xStep) {
    // Labels need a label's height plus two pixels below the window, and at least two grid values.
    if (labelRoom_.below < labelHeight() + 2 || gridValueCount(worldLeft(), worldRight(), xStep) < 2)
        return LabelSpan::NONE;
    // A no-op placer measures the fit without drawing.
    const auto nothing = [](int, const char*) {};
    if (placeXLabels(xStep, LabelSpan::ALL, nothing)) return LabelSpan::ALL;
    if (placeXLabels(xStep, LabelSpan::ENDS, nothing)) return LabelSpan::ENDS;
    return LabelSpan::NONE;
}

Chart::LabelSpan Chart::yLabelSpan(float yStep) {
    const int count = gridValueCount(worldBottom(), worldTop(), yStep);
    if (count < 2) return LabelSpan::NONE;
    const int apart = labelHeight() + 1;  // neighbours a label's height and a pixel apart
    const auto fitting = [&](LabelSpan span, float spacing) {
        int widest = 0;
        char text[24];
        forLabelValues(worldBottom(), worldTop(), yStep, span, [&](float y) {
            labelText(text, y);
            widest = std::max(widest, graphics().textWidth(text));
        });
        // Pixel y grows downward, so the bottom minus the higher value gives the positive spacing
        // between neighbours. For ENDS the spacing is from first to last; with five values 0.25
        // apart that is 1.0.
        const float pixels = static_cast<float>(toPixelY(worldBottom()) - toPixelY(worldBottom() + spacing));
        return pixels >= static_cast<float>(apart) && widest + LABEL_GAP <= labelRoom_.left;
    };
    if (fitting(LabelSpan::ALL, yStep)) return LabelSpan::ALL;
    if (fitting(LabelSpan::ENDS, yStep * static_cast<float>(count - 1))) return LabelSpan::ENDS;
    return LabelSpan::NONE;
}

Chart::LabelSpans Chart::labelSpans(float xStep, float yStep) {
    // The label font is set before measuring, so widths and heights match what drawLabels writes.
    applyLabelStyle();
    return LabelSpans{xLabelSpan(xStep), yLabelSpan(yStep)};
}

// The labels lie outside the window, so they are drawn without clipping.
void Chart::drawLabels(float xStep, float yStep) {
    const LabelSpans spans = labelSpans(xStep, yStep);
    Graphics& g = graphics();
    // The viewport is the window's own rectangle with clipping off, so coordinates stay
    // window-relative while text may fall outside.
    g.setViewport(left(), bottom(), right(), top(), false);
    g.setDrawColor(labelColor_);
    const int textHeight = g.textHeight("0");
    // Bottom-justified text with its baseline one text height plus two pixels below the window.
    placeXLabels(xStep, spans.x, [&](int px, const char* text) { g.drawText(px, height() + textHeight + 2, text); });
    char text[24];
    forLabelValues(worldBottom(), worldTop(), yStep, spans.y, [&](float y) {
        labelText(text, y);
        // The right end of a y label sits LABEL_GAP left of the window, and the label is
        // vertically centred on its grid line.
        g.drawText(-g.textWidth(text) - LABEL_GAP, toPixelY(y) + textHeight / 2, text);
    });
    activate();  // clipping back on
}

void Chart::line(float x1, float y1, float x2, float y2) {
    applyPen();
    graphics().drawLine(toPixelX(x1), toPixelY(y1), toPixelX(x2), toPixelY(y2));
}

void Chart::rectangle(float left, float bottom, float right, float top) {
    applyPen();
    graphics().drawRectangle(toPixelX(left), toPixelY(bottom), toPixelX(right), toPixelY(top), false);
}

void Chart::point(float x, float y) {
    activate();
    // A point takes only the pen colour, so no line style is set.
    graphics().putPixel(toPixelX(x), toPixelY(y), penColor_);
}

bool Chart::copyPixels(Image& into) {
    activate();
    // Copies the window's whole pixel rectangle, from the bottom-left to the top-right corner.
    return graphics().getImage(0, height(), width(), 0, into);
}

void Chart::pastePixels(const Image& image) {
    activate();
    graphics().putImage(0, height(), width(), 0, image);
}

// The position is stored in pixels, so a later setRange does not move it.
void Chart::moveTo(float x, float y) { position_ = toPixel(x, y); }

void Chart::drawTo(float x, float y) {
    applyPen();
    const PixelPoint to = toPixel(x, y);
    graphics().drawLine(position_.x, position_.y, to.x, to.y);
    // The end becomes the new start, so repeated drawTo calls draw a connected polyline.
    position_ = to;
}

}  // namespace tavrel
