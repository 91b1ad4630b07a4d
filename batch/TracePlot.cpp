/*
 * Renders a TraceRecorder's columns as strip charts into a palette image and can write that image
 * as a PNG. render paints one horizontal band at a time (the title, then each row of charts) at
 * the top of a Framebuffer through one Painter, then copies that band's rows into the image at
 * their place. drawChart works out the plot area and both scales, then calls the axis, frame and
 * trace drawing in that order. The Painter's colour, justification, line style and viewport are
 * shared state, so each step sets what it needs before drawing.
 */
#include "batch/TracePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "batch/AxisScale.h"
#include "batch/TraceRecorder.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Painter.h"
#include "ui/raster/PngWriter.h"

namespace tavrel {

namespace {

constexpr int BLACK = 0;
constexpr int LIGHTGRAY = 7;
constexpr int DARKGRAY = 8;
constexpr int WHITE = 15;
// A chart takes the entry at its column index modulo six, so the seventh column is blue again.
constexpr int TRACE_COLORS[] = {1, 4, 2, 5, 6, 3};  // blue, red, green, magenta, brown, cyan

constexpr int VALUE_LABEL_WIDTH = 64;  // room for the value ticks left of a chart
constexpr int CHART_MARGIN = 10;
constexpr int NAME_HEIGHT = 14;       // the name line above a chart
constexpr int TIME_LABEL_HEIGHT = 16; // the time ticks below a chart

// Four significant digits: 3.14159 gives "3.142", and 123456 gives "1.235e+05".
std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

}  // namespace

TracePlot::TracePlot(const FontSet& fonts) : fonts_(fonts) {}

PaletteImage TracePlot::render(const TraceRecorder& trace, std::string_view title) const {
    const int charts = static_cast<int>(trace.columns().size());
    // With 9 charts, which is more than ONE_COLUMN_LIMIT, there are 2 columns and (9 + 1) / 2 = 5
    // rows, so the height is 24 + 5 * 110 = 574.
    const int columns = charts <= ONE_COLUMN_LIMIT ? 1 : 2;
    const int rows = (charts + columns - 1) / columns;
    PaletteImage image;
    image.width = WIDTH;
    image.height = TITLE_HEIGHT + rows * CHART_HEIGHT;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, WHITE);

    Framebuffer screen;
    Painter painter(screen, &fonts_);
    // Every band is drawn from the framebuffer's top row, so copying starts at row 0 of the screen
    // and lands at toRow of the image.
    auto copyBand = [&](int height, int toRow) {
        for (int y = 0; y < height; ++y) {
            std::memcpy(&image.pixels[static_cast<std::size_t>(toRow + y) * WIDTH], screen.row(y), WIDTH);
        }
    };
    // Resets the painter's state and limits drawing to a clipped band of the given height, cleared
    // to white. Without this, the previous band's charts would be copied again.
    auto clearBand = [&](int height) {
        painter.reset();
        painter.setViewport(0, 0, WIDTH - 1, height - 1, true);
        painter.setBackgroundColor(WHITE);
        painter.clearViewport();
    };

    clearBand(TITLE_HEIGHT);
    painter.setColor(BLACK);
    painter.outTextXY(8, 8, title);
    copyBand(TITLE_HEIGHT, 0);

    const int chartWidth = WIDTH / columns;
    for (int row = 0; row < rows; ++row) {
        clearBand(CHART_HEIGHT);
        for (int column = 0; column < columns; ++column) {
            // Charts fill the first column before the second. With 9 charts and 5 rows, column 1
            // of row 4 gives index 9, which is skipped, so the second column ends one chart short.
            const int chart = column * rows + row;  // down the first column, then the next
            if (chart >= charts) continue;
            // The area is in band coordinates, so its top is always 0.
            const Area area{column * chartWidth, 0, (column + 1) * chartWidth - 1, CHART_HEIGHT - 1};
            drawChart(painter, area, trace, static_cast<std::size_t>(chart));
        }
        copyBand(CHART_HEIGHT, TITLE_HEIGHT + row * CHART_HEIGHT);
    }
    return image;
}

bool TracePlot::write(const std::filesystem::path& file, const TraceRecorder& trace, std::string_view title,
                      std::string& error, FileOperations& files) const {
    const PaletteImage image = render(trace, title);
    return writePalettePng(file, image.pixels.data(), image.width, image.height, error, files);
}

void TracePlot::drawChart(Painter& painter, const Area& area, const TraceRecorder& trace,
                          std::size_t column) const {
    const std::vector<double>& times = trace.times();
    const std::vector<double>& values = trace.values(column);
    // For the area 0..319 by 0..109, the plot is 64..309 by 14..93. This leaves room for the value
    // labels on the left, the name line above and the time labels below.
    const Area plot{area.left + VALUE_LABEL_WIDTH, area.top + NAME_HEIGHT, area.right - CHART_MARGIN,
                    area.bottom - TIME_LABEL_HEIGHT};
    const int color = TRACE_COLORS[column % std::size(TRACE_COLORS)];

    // Allows one time tick per 80 pixels: 639 / 80 = 7 in one column, and 319 / 80 = 3 in two.
    const int timeTicks = (area.right - area.left) / 80;
    // The time axis starts at 0 unless the first sample is earlier. With no samples it spans 0 to
    // 1.
    const AxisScale timeScale = times.empty() ? AxisScale::span(0.0, 1.0, timeTicks)
                                              : AxisScale::span(std::min(0.0, times.front()), times.back(), timeTicks);
    const auto [lowest, highest] = values.empty()
                                       ? std::pair<double, double>(0.0, 0.0)
                                       : std::pair<double, double>(*std::min_element(values.begin(), values.end()),
                                                                   *std::max_element(values.begin(), values.end()));
    const AxisScale valueScale = AxisScale::rounded(lowest, highest, 3);

    painter.setTextJustify(JUSTIFY_LEFT, JUSTIFY_TOP);
    painter.setColor(color);
    const std::string& name = trace.columns()[column].label;
    // The name is drawn in the trace's colour. The last value follows it in black, placed right
    // after the name by its measured width.
    painter.outTextXY(plot.left, area.top + 3, name);
    if (!values.empty()) {
        painter.setColor(BLACK);
        painter.outTextXY(plot.left + painter.textWidth(name), area.top + 3, " = " + formatNumber(values.back()));
    }
    // The grid lines come first, then the frame is drawn over their ends, then the trace goes on
    // top of both.
    drawValueAxis(painter, plot, valueScale);
    drawTimeAxis(painter, plot, timeScale);
    painter.setColor(DARKGRAY);
    painter.rectangle(plot.left, plot.top, plot.right, plot.bottom);
    drawTrace(painter, plot, timeScale, valueScale, times, values, color);
}

void TracePlot::drawValueAxis(Painter& painter, const Area& plot, const AxisScale& scale) const {
    painter.setTextJustify(JUSTIFY_RIGHT, JUSTIFY_CENTER);
    for (int i = 0; i < scale.tickCount(); ++i) {
        const double value = scale.tick(i);
        // A fraction of 0 is the bottom edge and 1 is the top, and adding 0.5 rounds. With top 14
        // and bottom 93, a fraction of 0.5 gives 93 - 40 = 53.
        const int y = plot.bottom - static_cast<int>(scale.fraction(value) * (plot.bottom - plot.top) + 0.5);
        painter.setColor(LIGHTGRAY);
        painter.setLineStyle(LINE_DOTTED, 0, THICKNESS_NORMAL);
        painter.line(plot.left, y, plot.right, y);
        // The line style goes back to solid, so the tick mark and later lines are not dotted.
        painter.setLineStyle(LINE_SOLID, 0, THICKNESS_NORMAL);
        painter.setColor(DARKGRAY);
        painter.line(plot.left - 3, y, plot.left, y);
        painter.setColor(BLACK);
        painter.outTextXY(plot.left - 6, y, formatNumber(value));
    }
}

void TracePlot::drawTimeAxis(Painter& painter, const Area& plot, const AxisScale& scale) const {
    painter.setTextJustify(JUSTIFY_CENTER, JUSTIFY_TOP);
    for (int i = 0; i < scale.tickCount(); ++i) {
        const double time = scale.tick(i);
        const int x = plot.left + static_cast<int>(scale.fraction(time) * (plot.right - plot.left) + 0.5);
        painter.setColor(LIGHTGRAY);
        painter.setLineStyle(LINE_DOTTED, 0, THICKNESS_NORMAL);
        painter.line(x, plot.top, x, plot.bottom);
        painter.setLineStyle(LINE_SOLID, 0, THICKNESS_NORMAL);
        painter.setColor(DARKGRAY);
        painter.line(x, plot.bottom, x, plot.bottom + 3);
        painter.setColor(BLACK);
        painter.outTextXY(x, plot.bottom + 6, formatNumber(time));
    }
}

void TracePlot::drawTrace(Painter& painter, const Area& plot, const AxisScale& time,
                          const AxisScale& value, const std::vector<double>& times,
                          const std::vector<double>& values, int color) const {
    // With no samples, nothing is drawn. The values must have one entry per time, because pointAt
    // indexes both.
    if (times.empty()) return;
    const ViewportSettings band = painter.viewport();
    // Viewport coordinates are absolute while the plot is relative to the band, so the band's
    // origin is added. The one-pixel inset with clipping keeps the trace from covering the frame.
    painter.setViewport(band.left + plot.left + 1, band.top + plot.top + 1, band.left + plot.right - 1,
                        band.top + plot.bottom - 1, true);
    // This is the largest coordinate inside the inset viewport, so a fraction of 1 lands on the
    // last pixel inside the frame.
    const int width = plot.right - plot.left - 2;
    const int height = plot.bottom - plot.top - 2;
    auto pointAt = [&](std::size_t i) {
        return Point{static_cast<int>(time.fraction(times[i]) * width + 0.5),
                     height - static_cast<int>(value.fraction(values[i]) * height + 0.5)};
    };
    painter.setColor(color);
    const Point first = pointAt(0);
    painter.moveTo(first.x, first.y);
    // The dot keeps a trace with a single sample visible, since no lineTo follows it.
    painter.putPixel(first.x, first.y, color);
    for (std::size_t i = 1; i < times.size(); ++i) {
        const Point next = pointAt(i);
        painter.lineTo(next.x, next.y);
    }
    // Restores the band's viewport, so later charts in this row still draw in band coordinates.
    painter.setViewport(band.left, band.top, band.right, band.bottom, band.clip);
}

}  // namespace tavrel
