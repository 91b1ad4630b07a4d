#pragma once

#include <cstdint>

#include "ui/Painter.h"
#include "ui/TextWindow.h"

namespace tavrel {

class Image;

// A plot window: drawing in world coordinates (x and y ranges set by the
// owner) with a pen, a dotted grid and optional axis labels outside the
// window, x labels below and y labels to the left.
class Chart : public TextWindow {
public:
    Chart(WindowSystem& windows, const ScreenArea& area);

    // x from xMinimum to xMaximum, y from yMinimum to yMaximum.
    void setRange(float xMinimum, float xMaximum, float yMinimum, float yMaximum);
    void setGridColor(int color) { gridColor_ = static_cast<int16_t>(color); }
    void setLabelColor(int color) { labelColor_ = static_cast<int16_t>(color); }
    // Colour and style of what line, rectangle, point and drawTo draw.
    void setPen(int color, int style = LINE_SOLID, int thickness = THICKNESS_NORMAL);

    // Dotted grid lines every xStep and yStep from the range's minimum; a
    // step of 0 or less draws no lines that way. With labels, each x grid
    // value is written below the window and each y value to its left.
    void grid(float xStep, float yStep, bool labels);
    // Whether every label grid(xStep, yStep, true) writes can be read where
    // the chart is placed: x labels side by side within its width, half a
    // space apart, and y labels clear of each other.
    bool labelsFit(float xStep, float yStep);
    // Pixels of the label font: the height of a label and the width of the
    // widest y label of a 0 to 1 range ("0.5").
    int labelHeight();
    int yLabelWidth();

    void line(float x1, float y1, float x2, float y2);
    void rectangle(float left, float bottom, float right, float top);
    void point(float x, float y);
    void moveTo(float x, float y);
    void drawTo(float x, float y);

    // The window's pixels, copied out and put back, for pictures drawn once
    // and shown again.
    bool copyPixels(Image& into);
    void pastePixels(const Image& image);

    int16_t gridColor() const { return gridColor_; }
    int16_t penColor() const { return penColor_; }

    // At most this many grid lines each way, whatever the step.
    static constexpr int MAX_GRID_LINES = 50;

private:
    void applyPen();
    void applyLabelStyle();
    void drawLabels(float xStep, float yStep);  // a step of 0: no labels that way
    // Calls place(left, text) for each x label at the pixel it starts from,
    // centred under its grid line but kept inside the chart's width; returns
    // whether each starts half a space after the one before.
    template <typename Place>
    bool placeXLabels(float xStep, Place place);

    int16_t gridColor_ = 8;
    int16_t labelColor_ = 7;
    int16_t penColor_ = 15;
    int16_t penStyle_ = LINE_SOLID;
    int16_t penThickness_ = THICKNESS_NORMAL;
    PixelPoint position_;
};

}  // namespace tavrel
