/*
 * Turns a percent screen area into a pixel rectangle and maps world coordinates into it. place
 * converts the area through the graphics' maximum coordinates, flipping y because the percent
 * counts up from the bottom while pixels count down. It then recomputes the scales and calls
 * onPlaced for subclasses. activate makes the rectangle the graphics viewport and records the
 * window as active in the WindowSystem, placing it first when graphics were not ready at
 * construction. Frames and outlines are drawn in coordinates relative to that viewport.
 */
#include "ui/widgets/Viewport.h"

#include <algorithm>
#include <cmath>

#include "ui/raster/Graphics.h"
#include "ui/raster/PixelMath.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {

Viewport::Viewport(WindowSystem& windows, float left, float bottom, float right, float top, bool clip)
    : Viewport(windows, ScreenArea{left, bottom, right, top}, clip) {}

Viewport::Viewport(WindowSystem& windows, const ScreenArea& area, bool clip)
    : windows_(windows), area_(area), clip_(clip), id_(windows.nextWindowId()) {
    // This runs inside the base constructor, so a subclass's onPlaced override is not reached from
    // here.
    place(area, clip);
}

Graphics& Viewport::graphics() { return windows_.graphics(); }

void Viewport::place(float left, float bottom, float right, float top, bool clip) {
    place(ScreenArea{left, bottom, right, top}, clip);
}

void Viewport::place(const ScreenArea& area, bool clip) {
    area_ = area;
    clip_ = clip;
    // Dropping the active id makes the next activate set the viewport again with the new
    // rectangle; activate returns early while the id is active.
    if (windows_.activeWindowId() == id_) windows_.setActive(0);  // the rectangle may change
    Graphics& g = graphics();
    // Without running graphics the window stays unplaced; activate and a framed clear retry the
    // placement.
    if (!g.ready()) {
        placed_ = false;
        return;
    }
    const float maxX = g.maxX();
    const float maxY = g.maxY();
    left_ = truncToInt16(area.left * maxX / 100.0f);
    right_ = truncToInt16(area.right * maxX / 100.0f);
    // On a screen with maxX 639 and maxY 479, an area with bottom 0 and top 50 gives bottom_ 479
    // and top_ 239 (479 - 239.5, truncated), so height_ is 240.
    bottom_ = truncToInt16(maxY - area.bottom * maxY / 100.0f);
    top_ = truncToInt16(maxY - area.top * maxY / 100.0f);
    // The difference is taken in 32 bits and clamped, so an oversized rectangle saturates instead
    // of wrapping.
    width_ = clampToInt16(int32_t{right_} - left_);
    height_ = clampToInt16(int32_t{bottom_} - top_);
    computeScales();
    onPlaced();
    placed_ = true;
}

void Viewport::setWorld(float left, float right, float bottom, float top) {
    // An empty range would give infinite scales. Widening it by 1 to each side turns 5..5 into
    // 4..6.
    if (left == right) {
        left -= 1;
        right += 1;
    }
    if (bottom == top) {
        bottom -= 1;
        top += 1;
    }
    worldLeft_ = left;
    worldRight_ = right;
    worldBottom_ = bottom;
    worldTop_ = top;
    // Scales need the pixel size, so before placement they wait until place computes them.
    if (placed_) computeScales();
}

void Viewport::computeScales() {
    // The result is pixels per world unit, e.g. a 200-pixel width over world 0..100 gives 2.
    scaleX_ = static_cast<float>(width_) / (worldRight_ - worldLeft_);
    scaleY_ = static_cast<float>(height_) / (worldTop_ - worldBottom_);
}

bool Viewport::activate() {
    // A window that is already active returns false without touching the graphics state.
    if (windows_.isActive(id_)) return false;
    if (!placed_) place(area_, clip_);
    if (!placed_) return false;
    graphics().setViewport(left_, bottom_, right_, top_, clip_);
    windows_.setActive(id_);
    return true;
}

void Viewport::setFrame(int style, int thickness, int color) {
    lineStyle_ = static_cast<int16_t>(style);
    thickness_ = static_cast<int16_t>(thickness);
    frameColor_ = static_cast<int16_t>(color);
}

void Viewport::setFill(int pattern, int color) {
    fillPattern_ = static_cast<int16_t>(pattern);
    fillColor_ = static_cast<int16_t>(color);
}

void Viewport::drawFrame(bool filled) {
    activate();
    Graphics& g = graphics();
    g.setDrawColor(frameColor_);
    if (filled) {
        g.setFillStyle(fillPattern_, fillColor_);
        // The fill colour becomes the background, which TextWindow::inputAt erases with.
        background_ = fillColor_;
    }
    drawOutline(filled);
}

void Viewport::drawFrame(int style, int thickness, int color, bool filled) {
    setFrame(style, thickness, color);
    drawFrame(filled);
}

// A double frame is two thin rectangles 3 pixels apart; thick lines would
// merge them into one band.
void Viewport::drawOutline(bool filled) {
    Graphics& g = graphics();
    // Thickness above 3 draws two one-pixel rectangles. Thickness 1 to 3 draws one rectangle of
    // that thickness.
    const bool doubleFrame = thickness_ > 3;
    g.setLineStyle(lineStyle_, doubleFrame ? 1 : std::min<int>(thickness_, 3), linePattern_);
    // Pixel (0, 0) is the viewport's top-left corner, so height_ is the bottom edge.
    g.drawRectangle(0, height_, width_, 0, filled);
    if (doubleFrame) g.drawRectangle(3, height_ - 3, width_ - 3, 3, false);
}

void Viewport::clear(bool framed) {
    Graphics& g = graphics();
    if (!framed) {
        activate();
        g.clearViewport();
        return;
    }
    if (!placed_) place(area_, clip_);
    if (!placed_) return;
    // Only the inside, one pixel in from each edge, is cleared, so the frame's outer line is kept.
    g.setViewport(left_ + 1, bottom_ - 1, right_ - 1, top_ + 1, clip_);
    g.clearViewport();
    activate();
    g.setDrawColor(frameColor_);
    drawOutline(false);
}

void Viewport::screenSize(int& width, int& height) const {
    width = static_cast<int>(windows_.graphics().maxX());
    height = static_cast<int>(windows_.graphics().maxY());
}

// With scaleX 2 and worldLeft 0, x 25 maps to pixel 50.
int Viewport::toPixelX(float x) const { return truncToInt16((x - worldLeft_) * scaleX_); }

int Viewport::toPixelY(float y) const {
    // Flipped: worldBottom maps to height_ (the bottom row) and worldTop to 0.
    return truncToInt16(static_cast<float>(height_) - (y - worldBottom_) * scaleY_);
}

PixelPoint Viewport::toPixel(float x, float y) const { return {toPixelX(x), toPixelY(y)}; }

}  // namespace tavrel
