/*
 * Computes the monitor's segment geometry: which parts each display mode shows, the text line
 * height, the column plots stack in and their slices, the column of output views, and the pixel
 * box of a plot's upright name. No state is kept; each function derives its result only from its
 * arguments.
 */
#include "shell/monitor/MonitorLayout.h"

#include <algorithm>

namespace tavrel::monitor_layout {

DisplayMode effectiveMode(DisplayMode mode, bool dataTable) {
    if (!dataTable) return mode;
    // Whole and no-plot modes need rules. A data table maps them to normal and text-only; any
    // other mode passes through unchanged.
    if (mode == DisplayMode::DISPLAY_WHOLE) return DisplayMode::NORMAL_DISPLAY;
    if (mode == DisplayMode::DISPLAY_NO_PLOT) return DisplayMode::DISPLAY_TEXT_ONLY;
    return mode;
}

bool showsPlots(DisplayMode mode) {
    return mode == DisplayMode::NORMAL_DISPLAY || mode == DisplayMode::DISPLAY_PLOT_ONLY ||
           mode == DisplayMode::DISPLAY_WHOLE;
}

bool showsViews(DisplayMode mode) {
    return mode == DisplayMode::DISPLAY_WHOLE || mode == DisplayMode::DISPLAY_NO_PLOT;
}

float lineHeight(float baseHeight, int rules, float areaHeight) {
    if (rules <= 0) return baseHeight * 1.5f;
    // The rules plus six lines must fit. Example: base 2, 10 rules and an area of 40 give 16 rows.
    // 32 is less than 40, so the height is min(3.32, 2.5) = 2.5.
    const float rows = static_cast<float>(rules + 6);
    if (rows * baseHeight < areaHeight) return std::min(1.66f * baseHeight, areaHeight / rows);
    return baseHeight;
}

ScreenArea plotColumn(DisplayMode mode, const ScreenArea& area, float split, float charWidth,
                      float valueWidth, float top, float minimumLeft) {
    const float indent = (mode == DisplayMode::DISPLAY_PLOT_ONLY ? 7.0f : 3.0f) * charWidth;
    const float left =
        std::max((mode == DisplayMode::DISPLAY_PLOT_ONLY ? area.left : split) + indent, minimumLeft);
    // right and top are clamped, so the column never gets a negative width or height.
    const float right = std::max(left, area.right - valueWidth);
    return ScreenArea{left, area.bottom, right, std::max(area.bottom, top)};
}

ScreenArea slice(const ScreenArea& column, int count, int index) {
    // With no slices, the result is a zero-height strip at the column's top.
    if (count <= 0) return ScreenArea{column.left, column.top, column.right, column.top};
    const float height = (column.top - column.bottom) / static_cast<float>(count);
    const float top = column.top - height * static_cast<float>(index);
    return ScreenArea{column.left, top - height, column.right, top};
}

ScreenArea plotSlice(DisplayMode mode, const ScreenArea& column, int count, int index) {
    ScreenArea stack = column;
    if (mode == DisplayMode::DISPLAY_WHOLE) stack.bottom = column.top - (column.top - column.bottom) / 2.0f;
    return slice(stack, count, index);
}

ScreenArea viewColumn(DisplayMode mode, const ScreenArea& area, const ScreenArea& plots, float split,
                      float tableTop) {
    float top = tableTop;
    if (mode == DisplayMode::DISPLAY_WHOLE) top = plots.top - (plots.top - plots.bottom) / 2.0f;
    return ScreenArea{split, area.bottom, std::max(split, area.right), std::max(area.bottom, top)};
}

// Example: rows 10 to 29 are 20 rows; less 2 times the inset of 2, the room is 16.
int nameRoom(int plotTop, int plotBottom) { return std::max(0, plotBottom - plotTop + 1 - 2 * NAME_INSET); }

// Example: a thickness of 6 gives 6 + 8/3 (2 in integer division) + 1 = 9.
int nameMargin(int thickness) { return thickness + (thickness + 2) / 3 + 1; }

PixelBox nameBox(int plotLeft, int plotTop, int plotBottom, int length, int thickness) {
    const int room = nameRoom(plotTop, plotBottom);
    if (length <= 0 || length > room || thickness <= 0) return {};
    // Centres the name in the room. Example: plotBottom 29, room 16 and length 10 give bottom 29 -
    // 2 - 3 = 24 and top 15.
    const int bottom = plotBottom - NAME_INSET - (room - length) / 2;
    const int left = plotLeft - nameMargin(thickness) + 1;
    return PixelBox{left, bottom - length + 1, left + thickness - 1, bottom};
}

}  // namespace tavrel::monitor_layout
