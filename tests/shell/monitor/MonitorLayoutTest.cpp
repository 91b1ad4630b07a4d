#include <gtest/gtest.h>

#include "shell/monitor/MonitorLayout.h"

namespace tavrel::testing {
namespace {

using namespace monitor_layout;

TEST(MonitorLayoutTest, LineHeightGrowsOnlyWhenTheRulesLeaveRoom) {
    struct Case {
        int rules;
        float areaHeight;
        float expected;
    };
    // Base height 2 (percent); the screen's monitor area is 89 percent high.
    const Case cases[] = {
        {40, 89, 2.0f},           // 46 rows of 2 do not fit: the base stays
        {5, 89, 2.0f * 1.66f},    // room to spare: 1.66 times
        {30, 89, 89.0f / 36.0f},  // fits, but 1.66 times would not: the share of the height
        {0, 89, 3.0f},            // no rules: 1.5 times
        {38, 89, 2.0f},           // 44 rows of 2 = 88 < 89: grows to 89 / 44 only
    };
    for (const Case& c : cases) {
        const float expected = c.rules == 38 ? 89.0f / 44.0f : c.expected;
        EXPECT_FLOAT_EQ(lineHeight(2.0f, c.rules, c.areaHeight), expected) << c.rules;
    }
}

TEST(MonitorLayoutTest, DataTableSegmentsFallBackToModesWithoutRules) {
    EXPECT_EQ(effectiveMode(DisplayMode::DISPLAY_WHOLE, true), DisplayMode::NORMAL_DISPLAY);
    EXPECT_EQ(effectiveMode(DisplayMode::DISPLAY_NO_PLOT, true), DisplayMode::DISPLAY_TEXT_ONLY);
    EXPECT_EQ(effectiveMode(DisplayMode::DISPLAY_PLOT_ONLY, true), DisplayMode::DISPLAY_PLOT_ONLY);
    EXPECT_EQ(effectiveMode(DisplayMode::DISPLAY_WHOLE, false), DisplayMode::DISPLAY_WHOLE);
}

TEST(MonitorLayoutTest, WhatEachModeShows) {
    struct Case {
        DisplayMode mode;
        bool plots, views;
    };
    const Case cases[] = {
        {DisplayMode::NORMAL_DISPLAY, true, false},  {DisplayMode::DISPLAY_PLOT_ONLY, true, false},
        {DisplayMode::DISPLAY_WHOLE, true, true},    {DisplayMode::DISPLAY_NO_PLOT, false, true},
        {DisplayMode::DISPLAY_TEXT_ONLY, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showsPlots(c.mode), c.plots) << static_cast<int>(c.mode);
        EXPECT_EQ(showsViews(c.mode), c.views) << static_cast<int>(c.mode);
    }
}

TEST(MonitorLayoutTest, PlotColumnStartsAfterTheSplit) {
    const ScreenArea area{0, 6, 100, 95};
    const ScreenArea normal = plotColumn(DisplayMode::NORMAL_DISPLAY, area, 55, 1.25f, 7.5f, 88, 0);
    EXPECT_FLOAT_EQ(normal.left, 55 + 3 * 1.25f);
    EXPECT_FLOAT_EQ(normal.right, 100 - 7.5f);
    EXPECT_FLOAT_EQ(normal.top, 88);
    EXPECT_FLOAT_EQ(normal.bottom, 6);
    // Plot only: 7 character widths from the left, whatever the split.
    EXPECT_FLOAT_EQ(plotColumn(DisplayMode::DISPLAY_PLOT_ONLY, area, 7, 1.25f, 7.5f, 88, 0).left, 7 * 1.25f);
    // Further right when the names beside the plots need the room.
    EXPECT_FLOAT_EQ(plotColumn(DisplayMode::DISPLAY_PLOT_ONLY, area, 7, 1.25f, 7.5f, 88, 12).left, 12);
    EXPECT_FLOAT_EQ(plotColumn(DisplayMode::NORMAL_DISPLAY, area, 55, 1.25f, 7.5f, 88, 60).left, 60);
}

TEST(MonitorLayoutTest, NameBoxesStayInsideTheirPlotsRowsAndLeftOfThePlot) {
    struct Case {
        int top, bottom, length, thickness;
        PixelBox expected;
    };
    // Centred on the plot's rows, NAME_INSET rows clear of its top and bottom.
    static constexpr Case CASES[] = {
        {100, 164, 56, 8, {365, 105, 372, 160}},  // 65 rows, room 61
        {100, 164, 61, 8, {365, 102, 372, 162}},  // fills the room
        {100, 164, 62, 8, {}},                    // too long: nothing
        {100, 104, 1, 8, {365, 102, 372, 102}},   // one row of room
        {100, 103, 1, 8, {}},                     // no room
        {100, 164, 20, 16, {354, 123, 369, 142}}, // a thicker font leaves more margin
        {100, 164, 0, 8, {}},
    };
    for (const Case& c : CASES) {
        const PixelBox box = nameBox(376, c.top, c.bottom, c.length, c.thickness);
        SCOPED_TRACE(::testing::Message() << c.top << ".." << c.bottom << " length " << c.length << " thickness "
                                        << c.thickness);
        EXPECT_EQ(box.empty(), c.expected.empty());
        if (box.empty() || c.expected.empty()) continue;
        EXPECT_EQ(box.left, c.expected.left);
        EXPECT_EQ(box.top, c.expected.top);
        EXPECT_EQ(box.right, c.expected.right);
        EXPECT_EQ(box.bottom, c.expected.bottom);
        EXPECT_LE(376 - box.left, nameMargin(c.thickness));
    }
}

TEST(MonitorLayoutTest, PlotsStackFromTheTopAndTakeHalfInWholeMode) {
    const ScreenArea column{60, 10, 90, 90};
    const ScreenArea first = plotSlice(DisplayMode::NORMAL_DISPLAY, column, 4, 0);
    const ScreenArea last = plotSlice(DisplayMode::NORMAL_DISPLAY, column, 4, 3);
    EXPECT_FLOAT_EQ(first.top, 90);
    EXPECT_FLOAT_EQ(first.bottom, 70);
    EXPECT_FLOAT_EQ(last.bottom, 10);
    const ScreenArea wholeLast = plotSlice(DisplayMode::DISPLAY_WHOLE, column, 4, 3);
    EXPECT_FLOAT_EQ(wholeLast.bottom, 50);
    EXPECT_FLOAT_EQ(wholeLast.top, 60);
    // The views start where the plots end in whole mode, at the given top otherwise.
    const ScreenArea area{0, 6, 100, 95};
    EXPECT_FLOAT_EQ(viewColumn(DisplayMode::DISPLAY_WHOLE, area, column, 55, 80).top, 50);
    EXPECT_FLOAT_EQ(viewColumn(DisplayMode::DISPLAY_NO_PLOT, area, column, 55, 80).top, 80);
    EXPECT_FLOAT_EQ(viewColumn(DisplayMode::DISPLAY_NO_PLOT, area, column, 55, 80).left, 55);
    // No slices: an empty area, never a division by zero.
    const ScreenArea none = slice(column, 0, 0);
    EXPECT_FLOAT_EQ(none.top - none.bottom, 0);
}

}  // namespace
}  // namespace tavrel::testing
