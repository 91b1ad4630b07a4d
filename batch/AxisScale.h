#pragma once

namespace tavrel {

// A chart axis over a data range with round tick values: the tick step is 1,
// 2 or 5 times a power of ten giving at most about maxTicks intervals, and
// ticks stand at the multiples of the step within the axis. An empty or
// single-valued range is widened around its value.
struct AxisScale {
    double low = 0.0;
    double high = 1.0;
    double step = 1.0;

    // The axis spans the data exactly.
    static AxisScale span(double minimum, double maximum, int maxTicks = 4);
    // The axis is widened to the ticks around the data.
    static AxisScale rounded(double minimum, double maximum, int maxTicks = 4);

    // Position of v on the axis, 0 at low and 1 at high.
    double fraction(double v) const { return (v - low) / (high - low); }
    // Ticks from the first multiple of the step at or above low up to high.
    int tickCount() const;
    double tick(int i) const;
};

}  // namespace tavrel
