#include "shell/monitor/Chart.h"

#include <algorithm>
#include <cstdio>

#include "ui/Graphics.h"

namespace tavrel {

namespace {

// Grid values of one axis: from minimum by step up to maximum.
template <typename Visit>
void forGridValues(float minimum, float maximum, float step, Visit visit) {
    if (!(step > 0)) return;
    for (int i = 0; i <= Chart::MAX_GRID_LINES; ++i) {
        const float value = minimum + static_cast<float>(i) * step;
        if (value > maximum + step * 1e-3f) break;
        visit(value);
    }
}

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

int Chart::yLabelWidth() {
    applyLabelStyle();
    return graphics().textWidth("0.5");
}

template <typename Place>
bool Chart::placeXLabels(float xStep, Place place) {
    Graphics& g = graphics();
    const int space = g.textWidth(" ") / 2;
    char text[24];
    bool apart = true;
    int freeFrom = 0;
    forGridValues(worldLeft(), worldRight(), xStep, [&](float x) {
        std::snprintf(text, sizeof text, "%.4g", static_cast<double>(x));
        const int width = g.textWidth(text);
        const int px = std::clamp(toPixelX(x) - width / 2, 0, std::max(0, int{this->width()} - width));
        apart = apart && px >= freeFrom;
        place(px, text);
        freeFrom = px + width + space;
    });
    return apart;
}

bool Chart::labelsFit(float xStep, float yStep) {
    applyLabelStyle();
    if (!placeXLabels(xStep, [](int, const char*) {})) return false;
    // Neighbouring y labels, a text height apart at least.
    const float yLines = yStep > 0 ? (worldTop() - worldBottom()) / yStep : 0.0f;
    return yLines <= 0 || static_cast<float>(height()) / yLines >= static_cast<float>(labelHeight() + 1);
}

// The labels lie outside the window, so they are drawn without clipping.
// Labels that would meet the one before are left out; layouts ask
// labelsFit first, so that this does not happen on the monitor.
void Chart::drawLabels(float xStep, float yStep) {
    Graphics& g = graphics();
    g.setViewport(left(), bottom(), right(), top(), false);
    applyLabelStyle();
    g.setDrawColor(labelColor_);
    const int textHeight = g.textHeight("0");
    int shownUpTo = 0;
    placeXLabels(xStep, [&](int px, const char* text) {
        if (px < shownUpTo) return;
        g.drawText(px, height() + textHeight + 2, text);
        shownUpTo = px + g.textWidth(text) + g.textWidth(" ") / 2;
    });
    char text[24];
    forGridValues(worldBottom(), worldTop(), yStep, [&](float y) {
        std::snprintf(text, sizeof text, "%.4g", static_cast<double>(y));
        g.drawText(-g.textWidth(text) - 2, toPixelY(y) + textHeight / 2, text);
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
    graphics().putPixel(toPixelX(x), toPixelY(y), penColor_);
}

bool Chart::copyPixels(Image& into) {
    activate();
    return graphics().getImage(0, height(), width(), 0, into);
}

void Chart::pastePixels(const Image& image) {
    activate();
    graphics().putImage(0, height(), width(), 0, image);
}

void Chart::moveTo(float x, float y) { position_ = toPixel(x, y); }

void Chart::drawTo(float x, float y) {
    applyPen();
    const PixelPoint to = toPixel(x, y);
    graphics().drawLine(position_.x, position_.y, to.x, to.y);
    position_ = to;
}

}  // namespace tavrel
