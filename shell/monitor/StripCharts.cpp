/*
 * Draws each plotted variable as a strip chart that fills left to right in sweeps. add claims the
 * next slot of a fixed array and starts the trace at the value's current decoded reading. place
 * sizes the chart, sets its axes from the duration and the value's limits, and draws the frame,
 * grid and name. update joins each plot's previous reading to its current one with a line, and
 * first wipes every plot back to an empty grid when no sweep has started or the sweep has run past
 * the duration. Each plot keeps a pointer to its value, so the value must outlive the plot.
 */
#include "shell/monitor/StripCharts.h"

#include <algorithm>

#include "engine/ScaledValue.h"
#include "shell/monitor/Chart.h"
#include "shell/monitor/MonitorScreen.h"
#include "ui/raster/ColorScheme.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/TextWindow.h"

namespace tavrel {

namespace {

constexpr int X_GRID_LINES = 5;
constexpr int Y_GRID_LINES = 4;
constexpr std::size_t MAX_NAME = 16;

}  // namespace

StripCharts::StripCharts(MonitorScreen& screen) : screen_(screen) {}

StripCharts::~StripCharts() = default;

bool StripCharts::add(const ScaledValue& value, const std::string& name, int color) {
    // count_ only grows here and drops back to 0 through clear, so slots 0 to count_-1 are the
    // plots in use.
    if (count_ >= MAX_PLOTS) return false;
    Plot& plot = plots_[static_cast<std::size_t>(count_++)];
    // A slot's chart survives clear, so it is built only the first time the slot is used; place
    // gives it its area later.
    if (!plot.chart) plot.chart = std::make_unique<Chart>(screen_.windows(), ScreenArea{});
    plot.value = &value;
    plot.name = name;
    plot.color = static_cast<int16_t>(color);
    // Starting from the present reading keeps the first line from jumping up from 0.
    plot.previous = valueOf(plot);
    return true;
}

float StripCharts::valueOf(const Plot& plot) const { return plot.value->decode(plot.value->current()); }

void StripCharts::place(int index, const ScreenArea& area, float duration) {
    // An index outside the plots in use is ignored.
    if (index < 0 || index >= count_) return;
    Plot& plot = plots_[static_cast<std::size_t>(index)];
    plot.chart->place(area, true);
    plot.chart->setRange(0.0f, duration, plot.value->minimum(), plot.value->maximum());
    const ColorScheme& colors = screen_.colors();
    plot.chart->setFrame(LINE_SOLID, THICKNESS_NORMAL, colors.displayColors[0]);
    plot.chart->setGridColor(colors.displayColors[2]);
    drawEmpty(plot, duration);
    drawName(plot);
}

void StripCharts::drawEmpty(Plot& plot, float duration) {
    Chart& chart = *plot.chart;
    chart.clear(true);
    const float range = plot.value->maximum() - plot.value->minimum();
    // For example, a 10 s duration over a 0 to 100 range puts grid lines every 2 s and every 25
    // units.
    chart.grid(duration / X_GRID_LINES, range / Y_GRID_LINES, false);
    chart.drawFrame(false);
}

// Written upwards in the margin left of the plot, cut to what fits
// between the plot's top and bottom rows.
void StripCharts::drawName(Plot& plot) {
    TextWindow& text = screen_.plot();
    screen_.applyTextStyle();
    const Chart& chart = *plot.chart;
    std::string name = plot.name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.size() > MAX_NAME) name.resize(MAX_NAME);
    Graphics& g = screen_.graphics();
    // A stroked pen may end one pixel past the text's advance.
    const int room = monitor_layout::nameRoom(chart.top(), chart.bottom()) - 1;
    plot.shownName = std::string(text.fittingText(name, room));
    plot.nameBox = {};
    // When nothing fits, both the shown name and its box stay empty.
    if (plot.shownName.empty()) return;
    plot.nameBox = monitor_layout::nameBox(chart.left(), chart.top(), chart.bottom(),
                                           g.textWidth(plot.shownName) + 1, g.textHeight(plot.shownName));
    // A name the layout cannot box is dropped too, so shownName is non-empty only for a name that
    // is drawn.
    if (plot.nameBox.empty()) {
        plot.shownName.clear();
        return;
    }
    // The whole-screen plot window maps pixels one to one.
    text.activate();
    g.drawStyledText(plot.nameBox.left, plot.nameBox.bottom, plot.shownName, plot.color, TEXT_VERTICAL, text.font(),
                     text.charSize());
}

void StripCharts::update(double time, float duration) {
    // For example, with a duration of 10 and a sweep that started at 3, an update at 13.5 clears
    // the plots and starts a new sweep at 13.5.
    if (!sweepStarted_ || time - sweepStart_ > duration) {
        for (int i = 0; i < count_; ++i) {
            Plot& plot = plots_[static_cast<std::size_t>(i)];
            drawEmpty(plot, duration);
            // Rereading here makes the new sweep start from the present value rather than from
            // where the old sweep ended.
            plot.previous = valueOf(plot);
        }
        sweepStarted_ = true;
        sweepStart_ = time;
        lastTime_ = time;
    }
    // Both times are measured from the sweep start; on a new sweep both are 0, so the first line
    // is only a point.
    const float from = static_cast<float>(lastTime_ - sweepStart_);
    const float to = static_cast<float>(time - sweepStart_);
    for (int i = 0; i < count_; ++i) {
        Plot& plot = plots_[static_cast<std::size_t>(i)];
        const float value = valueOf(plot);
        plot.chart->setPen(plot.color);
        plot.chart->line(from, plot.previous, to, value);
        plot.previous = value;
    }
    lastTime_ = time;
}

}  // namespace tavrel
