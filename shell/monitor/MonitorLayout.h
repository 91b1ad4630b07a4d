#pragma once

#include "settings/Settings.h"
#include "ui/Viewport.h"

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
// in plot-only mode) to the area's right less the value width, from top
// down to the area's bottom.
ScreenArea plotColumn(DisplayMode mode, const ScreenArea& area, float split, float charWidth,
                      float valueWidth, float top);
// Slice index of count equal slices of the column from its top; in whole
// mode the plots take the upper half only.
ScreenArea plotSlice(DisplayMode mode, const ScreenArea& column, int count, int index);
// The column of the fuzzy output views: from the split to the area's
// right, below the plots (whole mode) or below tableTop (no-plot mode).
ScreenArea viewColumn(DisplayMode mode, const ScreenArea& area, const ScreenArea& plots, float split,
                      float tableTop);
// Slice index of count equal slices of a column from its top.
ScreenArea slice(const ScreenArea& column, int count, int index);

}  // namespace tavrel::monitor_layout
