#pragma once

#include <cstdint>
#include <string_view>

#include "ui/raster/Painter.h"
#include "ui/widgets/TextWindow.h"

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
    // step of 0 or less draws no lines that way. With labels, grid values
    // are written below the window and to its left where they can be read,
    // none meeting another: in x all when they stand side by side half a
    // space apart within the window's width, else the first and the last
    // when those do, else none (and none without a label's height of room
    // below); in y all when neighbours are a label's height apart and the
    // widest fits in the room to the left, else the bottom and top ones
    // when those do, else none.
    void grid(float xStep, float yStep, bool labels);
    // Which grid values of an axis get a label.
    enum class LabelSpan : uint8_t { ALL, ENDS, NONE };

    // Pixels free for labels left of and below the window (none set: no
    // limit); a y label stands LABEL_GAP pixels left of the window.
    static constexpr int LABEL_GAP = 2;
    struct LabelRoom {
        int left = INT16_MAX;
        int below = INT16_MAX;
    };
    void setLabelRoom(const LabelRoom& room) { labelRoom_ = room; }
    // Pixel height of a label, and the width of a label's text.
    int labelHeight();
    int labelWidth(std::string_view text);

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
    struct LabelSpans {
        LabelSpan x = LabelSpan::NONE;
        LabelSpan y = LabelSpan::NONE;
    };

    void applyPen();
    void applyLabelStyle();
    void drawLabels(float xStep, float yStep);  // a step of 0: no labels that way
    LabelSpans labelSpans(float xStep, float yStep);
    LabelSpan xLabelSpan(float xStep);
    LabelSpan yLabelSpan(float yStep);
    // Calls place(left, text) for each x label of the span at the pixel it
    // starts from, centred under its grid line but kept inside the chart's
    // width; returns whether each starts half a space after the one before.
    template <typename Place>
    bool placeXLabels(float xStep, LabelSpan span, Place place);

    int16_t gridColor_ = 8;
    int16_t labelColor_ = 7;
    int16_t penColor_ = 15;
    int16_t penStyle_ = LINE_SOLID;
    int16_t penThickness_ = THICKNESS_NORMAL;
    PixelPoint position_;
    LabelRoom labelRoom_;
};

}  // namespace tavrel
