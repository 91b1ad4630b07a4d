#pragma once

#include "settings/Settings.h"
#include "ui/widgets/Viewport.h"

namespace tavrel::monitor_layout {

// The mode a segment is shown in: a data-table segment has no rules to
// show in whole or no-plot mode and falls back to normal or text only.
DisplayMode effectiveMode(DisplayMode mode, bool dataTable);
bool showsPlots(DisplayMode mode);
bool showsViews(DisplayMode mode);

// Height of a text line: with rules that leave room, up to 1.66 times the
// base so the table fills the area; without rules 1.5 times the base.
float lineHeight(float baseHeight, int rules, float areaHeight);

// The column the plots stack in: from the split plus 3 character widths (7
// from the area's left in plot-only mode), but never left of minimumLeft,
// to the area's right less the value width, from top down to the area's
// bottom.
ScreenArea plotColumn(DisplayMode mode, const ScreenArea& area, float split, float charWidth,
                      float valueWidth, float top, float minimumLeft);
// Slice index of count equal slices of the column from its top; in whole
// mode the plots take the upper half only.
ScreenArea plotSlice(DisplayMode mode, const ScreenArea& column, int count, int index);
// The column of the fuzzy output views: from the split to the area's
// right, below the plots (whole mode) or below tableTop (no-plot mode).
ScreenArea viewColumn(DisplayMode mode, const ScreenArea& area, const ScreenArea& plots, float split,
                      float tableTop);
// Slice index of count equal slices of a column from its top.
ScreenArea slice(const ScreenArea& column, int count, int index);

// A rectangle of screen pixels, both corners included.
struct PixelBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
    bool meets(const PixelBox& other) const {
        return !empty() && !other.empty() && left <= other.right && other.left <= right && top <= other.bottom &&
               other.top <= bottom;
    }
};
// Pixels a plot's name is kept inside its plot's top and bottom rows, so
// the names of plots stacked on each other stay apart.
inline constexpr int NAME_INSET = 2;
// Rows the upright name of a plot spanning rows top to bottom may take.
int nameRoom(int plotTop, int plotBottom);
// Pixels a name of that thickness needs left of its plot, the gaps to
// either side included.
int nameMargin(int thickness);
// The box of a name length pixels long and thickness wide written upwards
// in the margin left of the plot (a third of the thickness from its left
// edge), centred on the plot's rows.
PixelBox nameBox(int plotLeft, int plotTop, int plotBottom, int length, int thickness);

}  // namespace tavrel::monitor_layout
