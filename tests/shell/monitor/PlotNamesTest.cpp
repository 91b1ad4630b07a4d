// The names written beside the strip charts: each stays within its own
// plot's rows, apart from every other name, the plots and the rules table,
// and what is drawn in the name margin is exactly those names.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MonitorFixture.h"
#include "shell/monitor/Chart.h"
#include "ui/widgets/ColumnPanel.h"
#include "ui/widgets/Menu.h"

namespace tavrel::testing {
namespace {

using monitor_layout::PixelBox;

constexpr ScreenArea MONITOR{0, 6, 100, 95};

// Twenty variables (the most a segment holds) with names of 14 characters.
std::string widestSegment() {
    std::string text = "SEGMENT WIDE\n";
    for (int i = 0; i < 8; ++i) text += "IN  INPUT_VALUE_" + std::to_string(10 + i) + " (0, 1)\n";
    for (int i = 0; i < 8; ++i) text += "OUT OUTPUT_VALUE" + std::to_string(10 + i) + " (0, 1)\n";
    for (int i = 0; i < 4; ++i) text += "LOCAL LOCAL_STORE_" + std::to_string(10 + i) + " (0, 1)\n";
    return text + "END WIDE\n";
}

PixelBox pixelsOf(const Viewport& window) {
    return PixelBox{window.left(), window.top(), window.right(), window.bottom()};
}

// The box grown by a pixel each way: boxes whose grown forms do not meet
// have at least one clear pixel between them.
PixelBox grown(const PixelBox& box) { return PixelBox{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1}; }

class PlotNamesTest : public MonitorTest {
protected:
    // Lays the segment out and checks every name against the others, the
    // plots, the table and the pixels drawn.
    void checkNames(DisplaySegment& shown, const std::string& what) {
        SCOPED_TRACE(what);
        windows.screenWindow().clear(false);
        shown.layout(MONITOR);
        const StripCharts& plots = shown.plots();
        std::vector<PixelBox> names;
        std::vector<PixelBox> obstacles;
        for (int i = 0; i < plots.count(); ++i) {
            const Chart& chart = plots.chart(i);
            obstacles.push_back(pixelsOf(chart));
            const PixelBox box = plots.nameBox(i);
            const std::string& name = plots.shownName(i);
            EXPECT_EQ(box.empty(), name.empty()) << i;
            // The name as long as the plot's rows allow: whole, or cut where
            // one more character would not fit.
            const std::string& full = plots.name(i);
            ASSERT_EQ(full.rfind(name, 0), 0u) << name << " of " << full;
            monitor.applyTextStyle();
            const bool whole = name.size() + 1 == full.size() && full.back() == ' ';
            if (!whole) {
                EXPECT_GE(graphics.textWidth(full.substr(0, name.size() + 1)),
                          monitor_layout::nameRoom(chart.top(), chart.bottom()))
                    << name << " of " << full;
            }
            if (box.empty()) continue;
            // Inside the plot's own rows, in the margin left of it.
            EXPECT_GE(box.top, chart.top() + monitor_layout::NAME_INSET) << name;
            EXPECT_LE(box.bottom, chart.bottom() - monitor_layout::NAME_INSET) << name;
            EXPECT_GE(box.left, 0) << name;
            EXPECT_LT(box.right, chart.left()) << name;
            names.push_back(box);
        }
        // The columns drawn: only the marks and numbers in plot-only mode.
        ColumnPanel& table = *shown.rulesTable();
        const int drawn = shown.displayMode() == DisplayMode::DISPLAY_PLOT_ONLY ? 2 : table.count();
        for (int c = 0; c < drawn; ++c)
            if (table.shown(c)) obstacles.push_back(pixelsOf(*table.column(c)));
        for (std::size_t a = 0; a < names.size(); ++a) {
            for (std::size_t b = a + 1; b < names.size(); ++b)
                EXPECT_FALSE(grown(names[a]).meets(names[b])) << "names " << a << " and " << b << " meet";
            for (const PixelBox& obstacle : obstacles)
                EXPECT_FALSE(names[a].meets(obstacle)) << "name " << a << " meets a plot or a column";
        }
        expectOnlyNamesInTheMargin(shown, names);
    }

    // Every pixel drawn in the band the names take, over the plots' rows,
    // lies inside a name's box.
    void expectOnlyNamesInTheMargin(DisplaySegment& shown, const std::vector<PixelBox>& names) {
        if (names.empty()) return;
        PixelBox band = names.front();
        const StripCharts& plots = shown.plots();
        for (const PixelBox& box : names) {
            band.left = std::min(band.left, box.left);
            band.right = std::max(band.right, box.right);
        }
        band.top = plots.chart(0).top();
        band.bottom = plots.chart(plots.count() - 1).bottom();
        int stray = 0;
        int inked = 0;
        for (int y = band.top; y <= band.bottom; ++y)
            for (int x = band.left; x <= band.right; ++x) {
                if (screen.pixel(x, y) == 0) continue;
                bool inside = false;
                for (const PixelBox& box : names) inside = inside || PixelBox{x, y, x, y}.meets(box);
                ++(inside ? inked : stray);
            }
        EXPECT_EQ(stray, 0) << "pixels drawn in the name margin outside every name";
        EXPECT_GT(inked, 0) << "no name drawn";
    }
};

TEST_F(PlotNamesTest, NamesStayApartInEveryModeSplitAndFont) {
    ASSERT_TRUE(loadExample());
    ASSERT_TRUE(load(widestSegment(), "wide.tvr")) << (messages.lines.empty() ? "" : messages.lines.back());
    struct Font {
        int font, size;
    };
    const Font fonts[] = {{0, 1}, {2, 4}, {0, 2}};
    const DisplayMode modes[] = {DisplayMode::NORMAL_DISPLAY, DisplayMode::DISPLAY_PLOT_ONLY,
                                 DisplayMode::DISPLAY_WHOLE};
    const float splits[] = {7, 30, 55, 80};
    for (int16_t s : {int16_t{1}, static_cast<int16_t>(system.segmentCount() - 1)}) {
        DisplaySegment& shown = segment(s);
        for (bool locals : {false, true})
            for (const Font& font : fonts)
                for (DisplayMode mode : modes)
                    for (float split : splits) {
                        settings.displayLocalVariables = locals;
                        settings.textFont = font.font;
                        settings.fontSize = font.size;
                        settings.windowSplit = split;
                        shown.setDisplayMode(mode);
                        checkNames(shown, "segment " + std::to_string(s) + " mode " +
                                              std::to_string(static_cast<int>(mode)) + " split " +
                                              std::to_string(split) + " font " + std::to_string(font.font) + "/" +
                                              std::to_string(font.size) + (locals ? " locals" : ""));
                    }
    }
}

}  // namespace
}  // namespace tavrel::testing
