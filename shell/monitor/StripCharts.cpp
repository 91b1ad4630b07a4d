#include "shell/monitor/StripCharts.h"

#include <algorithm>

#include "engine/ScaledValue.h"
#include "shell/monitor/Chart.h"
#include "shell/monitor/MonitorScreen.h"
#include "ui/ColorScheme.h"
#include "ui/Graphics.h"
#include "ui/TextWindow.h"

namespace tavrel {

namespace {

constexpr int X_GRID_LINES = 5;
constexpr int Y_GRID_LINES = 4;
constexpr int MAX_NAME = 16;

}  // namespace

StripCharts::StripCharts(MonitorScreen& screen) : screen_(screen) {}

StripCharts::~StripCharts() = default;

bool StripCharts::add(const ScaledValue& value, const std::string& name, int color) {
    if (count_ >= MAX_PLOTS) return false;
    Plot& plot = plots_[static_cast<std::size_t>(count_++)];
    if (!plot.chart) plot.chart = std::make_unique<Chart>(screen_.windows(), ScreenArea{});
    plot.value = &value;
    plot.name = name;
    plot.color = static_cast<int16_t>(color);
    plot.previous = valueOf(plot);
    return true;
}

float StripCharts::valueOf(const Plot& plot) const { return plot.value->decode(plot.value->current()); }

void StripCharts::place(int index, const ScreenArea& area, float duration) {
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
    chart.grid(duration / X_GRID_LINES, range / Y_GRID_LINES, false);
    chart.drawFrame(false);
}

// Written upwards in the margin left of the plot, cut to what fits.
void StripCharts::drawName(const Plot& plot) {
    TextWindow& text = screen_.plot();
    screen_.applyTextStyle();
    const ScreenArea& area = plot.chart->area();
    const float charHeight = text.textWidthWorld("M") * text.scaleX() / std::max(text.scaleY(), 1e-6f);
    int fits = charHeight > 0 ? static_cast<int>((area.top - area.bottom) / charHeight) : 0;
    fits = std::clamp(fits, 0, MAX_NAME);
    std::string name = plot.name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (static_cast<int>(name.size()) > fits) name.resize(static_cast<std::size_t>(fits));
    // Upright text grows to the right of x, so it starts one character height left of the plot.
    const float x = area.left - text.textHeightWorld("M") * text.scaleY() / std::max(text.scaleX(), 1e-6f) * 1.3f;
    text.drawStyledText(x, area.bottom, name, plot.color, TEXT_VERTICAL, text.font(), text.charSize());
}

void StripCharts::update(double time, float duration) {
    if (!sweepStarted_ || time - sweepStart_ > duration) {
        for (int i = 0; i < count_; ++i) {
            Plot& plot = plots_[static_cast<std::size_t>(i)];
            drawEmpty(plot, duration);
            plot.previous = valueOf(plot);
        }
        sweepStarted_ = true;
        sweepStart_ = time;
        lastTime_ = time;
    }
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
