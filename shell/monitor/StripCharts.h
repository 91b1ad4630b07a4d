#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "shell/monitor/MonitorLayout.h"
#include "ui/widgets/Viewport.h"

namespace tavrel {

class Chart;
class MonitorScreen;
class ScaledValue;

// The strip-chart plots of the monitor: one chart per variable, x over the
// plot duration, y over the variable's range. Each update adds one line
// segment per plot; a sweep that has run the plot duration clears the
// plots and starts again from their left edge.
class StripCharts {
public:
    static constexpr int MAX_PLOTS = 40;

    explicit StripCharts(MonitorScreen& screen);
    ~StripCharts();
    StripCharts(const StripCharts&) = delete;
    StripCharts& operator=(const StripCharts&) = delete;

    // Plots in use from now on; charts are made once and kept.
    void clear() { count_ = 0; }
    // Adds a plot of the value; false when all plots are in use.
    bool add(const ScaledValue& value, const std::string& name, int color);
    // Places plot i and draws its frame, grid and name.
    void place(int index, const ScreenArea& area, float duration);
    // Starts a new sweep at the next update (after a layout).
    void restart() { sweepStarted_ = false; }

    void update(double time, float duration);

    int count() const { return count_; }
    bool sweepStarted() const { return sweepStarted_; }
    double sweepStart() const { return sweepStart_; }
    // Time already shown in the current sweep.
    double timeShown() const { return sweepStarted_ ? lastTime_ - sweepStart_ : 0.0; }
    Chart& chart(int index) { return *plots_[static_cast<std::size_t>(index)].chart; }
    const Chart& chart(int index) const { return *plots_[static_cast<std::size_t>(index)].chart; }
    const std::string& name(int index) const { return plots_[static_cast<std::size_t>(index)].name; }
    // Plot i's name as written beside it (cut to what fits) and its box;
    // empty when nothing fits.
    const std::string& shownName(int index) const { return plots_[static_cast<std::size_t>(index)].shownName; }
    const monitor_layout::PixelBox& nameBox(int index) const { return plots_[static_cast<std::size_t>(index)].nameBox; }

private:
    struct Plot {
        std::unique_ptr<Chart> chart;
        const ScaledValue* value = nullptr;
        std::string name;
        std::string shownName;
        monitor_layout::PixelBox nameBox;
        int16_t color = 15;
        float previous = 0;
    };
    void drawEmpty(Plot& plot, float duration);
    void drawName(Plot& plot);
    float valueOf(const Plot& plot) const;

    MonitorScreen& screen_;
    std::array<Plot, MAX_PLOTS> plots_;
    int count_ = 0;
    bool sweepStarted_ = false;
    double sweepStart_ = 0;
    double lastTime_ = 0;
};

}  // namespace tavrel
