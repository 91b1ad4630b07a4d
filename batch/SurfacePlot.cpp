/*
 * Renders a SurfaceSamples grid into a Framebuffer as a banded colour map with contour lines, axes
 * and a legend, and can write the result as a PNG. render first picks round band limits from the
 * samples' minimum and maximum. It then maps each plot pixel to its nearest sample and to that
 * sample's band, or to HELD. In a second pass it draws the pixels, painting black each pixel whose
 * right or lower neighbour lies in another band, and it finishes with the axes and the legend.
 * write renders into a new Framebuffer and passes it to writeScreenPng.
 */
#include "batch/SurfacePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "batch/AxisScale.h"
#include "batch/SurfaceSampler.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Painter.h"
#include "ui/raster/PngWriter.h"

namespace tavrel {

namespace {

// Palette indices as the Painter takes them.
constexpr int BLACK = 0;
constexpr int LIGHTGRAY = 7;
constexpr int DARKGRAY = 8;
constexpr int WHITE = 15;
// Low to high: blues, cyans, greens, yellow, brown, reds, magentas.
constexpr int BAND_COLORS[SurfacePlot::MAX_BANDS] = {1, 9, 3, 11, 2, 10, 14, 6, 12, 4, 5, 13};

// The top-left corner and side of the square map, in pixels. The legend starts to the right of the
// map's edge at 432.
constexpr int PLOT_LEFT = 72;
constexpr int PLOT_TOP = 44;
constexpr int PLOT_SIZE = 360;
constexpr int LEGEND_LEFT = 470;

std::string formatNumber(double value) {
    char text[32];
    // Values within 1e-12 of zero print as 0, so rounding noise near a zero tick does not show as
    // something like 1e-17.
    std::snprintf(text, sizeof text, "%.4g", std::fabs(value) < 1e-12 ? 0.0 : value);
    return text;
}

std::string rangeText(double minimum, double maximum) {
    return "(" + formatNumber(minimum) + " to " + formatNumber(maximum) + ")";
}

// Round values between the bands; never more bands than colours.
AxisScale bandScale(double minimum, double maximum) {
    // Asks for fewer ticks until the rounded scale spans at most MAX_BANDS steps. The span is
    // checked, not assumed from the request.
    for (int ticks = SurfacePlot::MAX_BANDS; ticks > 1; --ticks) {
        const AxisScale scale = AxisScale::rounded(minimum, maximum, ticks);
        if (std::lround((scale.high - scale.low) / scale.step) <= SurfacePlot::MAX_BANDS) return scale;
    }
    return AxisScale::rounded(minimum, maximum, 1);
}

int bandOf(const AxisScale& scale, int bands, double value) {
    // The index is the floor of the offset in steps, and the clamp folds scale.high and anything
    // outside into the end bands. With low 0, step 0.5 and 4 bands, the value 2.0 gives 4, which
    // is clamped to 3.
    const int band = static_cast<int>(std::floor((value - scale.low) / scale.step));
    return std::clamp(band, 0, bands - 1);
}

// Where no rule fires: light gray hatched with dark gray diagonals.
constexpr int HELD = -1;
// Pixels where x + y is a multiple of 6 are dark, which gives diagonal stripes 6 pixels apart.
int heldColor(int x, int y) { return (x + y) % 6 == 0 ? DARKGRAY : LIGHTGRAY; }

// The sample nearest to a pixel of the plot, y counted up from the bottom.
int sampleIndex(int pixel, int grid) { return static_cast<int>(std::lround(static_cast<double>(pixel) * (grid - 1) / (PLOT_SIZE - 1))); }

void drawAxes(Painter& painter, const SurfaceLabels& labels) {
    const int right = PLOT_LEFT + PLOT_SIZE - 1;
    const int bottom = PLOT_TOP + PLOT_SIZE - 1;
    const AxisScale across = AxisScale::span(labels.acrossMinimum, labels.acrossMaximum, 6);
    painter.setTextJustify(JUSTIFY_CENTER, JUSTIFY_TOP);
    for (int i = 0; i < across.tickCount(); ++i) {
        // A tick's fraction of the range is scaled to the map's width and rounded by adding 0.5.
        const int x = PLOT_LEFT + static_cast<int>(across.fraction(across.tick(i)) * (PLOT_SIZE - 1) + 0.5);
        painter.setColor(DARKGRAY);
        painter.line(x, bottom + 1, x, bottom + 4);
        painter.setColor(BLACK);
        painter.outTextXY(x, bottom + 8, formatNumber(across.tick(i)));
    }
    painter.outTextXY(PLOT_LEFT + PLOT_SIZE / 2, bottom + 24,
                      labels.across + " " + rangeText(labels.acrossMinimum, labels.acrossMaximum));
    const AxisScale up = AxisScale::span(labels.upMinimum, labels.upMaximum, 6);
    painter.setTextJustify(JUSTIFY_RIGHT, JUSTIFY_CENTER);
    for (int i = 0; i < up.tickCount(); ++i) {
        // Tick positions are measured upward from the bottom row, because the screen's y grows
        // downward.
        const int y = bottom - static_cast<int>(up.fraction(up.tick(i)) * (PLOT_SIZE - 1) + 0.5);
        painter.setColor(DARKGRAY);
        painter.line(PLOT_LEFT - 4, y, PLOT_LEFT - 1, y);
        painter.setColor(BLACK);
        painter.outTextXY(PLOT_LEFT - 8, y, formatNumber(up.tick(i)));
    }
    painter.setTextJustify(JUSTIFY_LEFT, JUSTIFY_TOP);
    painter.outTextXY(PLOT_LEFT - 40, PLOT_TOP - 16, labels.up + " " + rangeText(labels.upMinimum, labels.upMaximum));
    painter.setColor(DARKGRAY);
    // The frame sits one pixel outside the map, so it covers no sample.
    painter.rectangle(PLOT_LEFT - 1, PLOT_TOP - 1, right + 1, bottom + 1);
}

void drawLegend(Painter& painter, const SurfaceLabels& labels, const AxisScale& scale, int bands, bool anyHeld) {
    constexpr int BOX = 18;
    painter.setTextJustify(JUSTIFY_LEFT, JUSTIFY_TOP);
    painter.setColor(BLACK);
    painter.outTextXY(LEGEND_LEFT, PLOT_TOP, labels.output);
    painter.outTextXY(LEGEND_LEFT, PLOT_TOP + 12, "contours every " + formatNumber(scale.step));
    painter.setTextJustify(JUSTIFY_LEFT, JUSTIFY_CENTER);
    // The highest band is listed first, so the rows read top-down in the same direction as the up
    // axis.
    for (int band = bands - 1, row = 0; band >= 0; --band, ++row) {
        const int top = PLOT_TOP + 32 + row * (BOX + 4);
        painter.setFillStyle(FILL_SOLID, BAND_COLORS[band]);
        painter.bar(LEGEND_LEFT, top, LEGEND_LEFT + BOX, top + BOX);
        painter.setColor(DARKGRAY);
        painter.rectangle(LEGEND_LEFT, top, LEGEND_LEFT + BOX, top + BOX);
        painter.setColor(BLACK);
        const double from = scale.low + band * scale.step;
        painter.outTextXY(LEGEND_LEFT + BOX + 8, top + BOX / 2, formatNumber(from) + " to " + formatNumber(from + scale.step));
    }
    if (!anyHeld) return;
    // The held entry follows the last band row after an 8-pixel gap.
    const int top = PLOT_TOP + 32 + bands * (BOX + 4) + 8;
    for (int y = top; y <= top + BOX; ++y) {
        for (int x = LEGEND_LEFT; x <= LEGEND_LEFT + BOX; ++x) painter.putPixel(x, y, heldColor(x, y));
    }
    painter.setColor(DARKGRAY);
    painter.rectangle(LEGEND_LEFT, top, LEGEND_LEFT + BOX, top + BOX);
    painter.setColor(BLACK);
    painter.outTextXY(LEGEND_LEFT + BOX + 8, top + BOX / 2, "no rule fires:");
    painter.outTextXY(LEGEND_LEFT + BOX + 8, top + BOX / 2 + 12, "the output holds");
}

}  // namespace

void SurfacePlot::render(Framebuffer& screen, const SurfaceSamples& samples, const SurfaceLabels& labels) const {
    Painter painter(screen, &fonts_);
    painter.setBackgroundColor(WHITE);
    painter.clearViewport();
    painter.setColor(BLACK);
    painter.setTextJustify(JUSTIFY_LEFT, JUSTIFY_TOP);
    painter.outTextXY(8, 8, labels.title);

    const AxisScale scale = bandScale(samples.minimum, samples.maximum);
    // The band count is the span in steps, and at least 1. For example, low 0, high 1 and step
    // 0.25 give 4 bands.
    const int bands = std::max(1, static_cast<int>(std::lround((scale.high - scale.low) / scale.step)));
    // Bands are stored first because the edge test needs the bands of the pixels to the right and
    // below, which a single pass would not yet have.
    std::vector<int> band(static_cast<std::size_t>(PLOT_SIZE) * PLOT_SIZE);
    for (int y = 0; y < PLOT_SIZE; ++y) {
        // Sample rows run up from the minimum of the up input, while screen rows run down, so the
        // row is flipped.
        const int row = sampleIndex(PLOT_SIZE - 1 - y, samples.grid);
        for (int x = 0; x < PLOT_SIZE; ++x) {
            const int column = sampleIndex(x, samples.grid);
            band[static_cast<std::size_t>(y) * PLOT_SIZE + x] =
                samples.heldAt(column, row) ? HELD : bandOf(scale, bands, samples.at(column, row));
        }
    }
    for (int y = 0; y < PLOT_SIZE; ++y) {
        for (int x = 0; x < PLOT_SIZE; ++x) {
            const int here = band[static_cast<std::size_t>(y) * PLOT_SIZE + x];
            // Only the right and lower neighbours are compared, so each boundary is drawn once, on
            // the pixel to the left or above. A change between held and a band counts as an edge
            // too.
            const bool edge = (x + 1 < PLOT_SIZE && band[static_cast<std::size_t>(y) * PLOT_SIZE + x + 1] != here) ||
                              (y + 1 < PLOT_SIZE && band[static_cast<std::size_t>(y + 1) * PLOT_SIZE + x] != here);
            const int color = here == HELD ? heldColor(x, y) : BAND_COLORS[here];
            painter.putPixel(PLOT_LEFT + x, PLOT_TOP + y, edge ? BLACK : color);
        }
    }
    drawAxes(painter, labels);
    // The held legend entry appears only when some pixel of the map is HELD.
    drawLegend(painter, labels, scale, bands, std::find(band.begin(), band.end(), HELD) != band.end());
}

bool SurfacePlot::write(const std::filesystem::path& file, const SurfaceSamples& samples, const SurfaceLabels& labels,
                        std::string& error, FileOperations& files) const {
    Framebuffer screen;
    render(screen, samples, labels);
    return writeScreenPng(file, screen, error, files);
}

}  // namespace tavrel
