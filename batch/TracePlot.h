#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileOperations.h"

namespace tavrel {

struct AxisScale;
class FontSet;
class Painter;
class TraceRecorder;

// A picture in the 16 palette colours, rows top to bottom.
struct PaletteImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Strip charts of a trace, one per column, over the time from 0 to the last
// sample: the variable's name and last value above, value ticks on the left,
// time ticks below, the trace drawn as a line. Charts stand in one column, or
// in two when there are many.
class TracePlot {
public:
    static constexpr int WIDTH = 640;
    static constexpr int TITLE_HEIGHT = 24;
    static constexpr int CHART_HEIGHT = 110;
    static constexpr int ONE_COLUMN_LIMIT = 6;  // more charts go into two columns

    // The fonts are not owned.
    explicit TracePlot(const FontSet& fonts);

    PaletteImage render(const TraceRecorder& trace, std::string_view title) const;
    // Renders and writes a PNG; false with the reason in error.
    bool write(const std::filesystem::path& file, const TraceRecorder& trace, std::string_view title,
               std::string& error, FileOperations& files = systemFileOperations()) const;

private:
    struct Area {
        int left, top, right, bottom;  // pixels of the band, inclusive
    };
    void drawChart(Painter& painter, const Area& area, const TraceRecorder& trace,
                   std::size_t column) const;
    void drawValueAxis(Painter& painter, const Area& plot, const AxisScale& scale) const;
    void drawTimeAxis(Painter& painter, const Area& plot, const AxisScale& scale) const;
    void drawTrace(Painter& painter, const Area& plot, const AxisScale& time,
                   const AxisScale& value, const std::vector<double>& times,
                   const std::vector<double>& values, int color) const;

    const FontSet& fonts_;
};

}  // namespace tavrel
