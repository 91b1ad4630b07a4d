#pragma once

#include <cstdint>

#include "core/Clock.h"

namespace tavrel {

// ((hour * 60 + minute) * 60 + second) + hundredths / 100.
float secondsOfDay(const TimeOfDay& time);
// Days before the month plus the day of the month; no leap day.
int16_t dayOfYear(const CalendarDate& date);

// Accumulating timer over the time of day. A time of day earlier than the
// start means midnight has passed; runs of a day or more are not told apart.
class Stopwatch {
public:
    explicit Stopwatch(const Clock& clock) : clock_(&clock) {}

    void start();
    void resetAccumulated() { accumulated_ = 0.0f; }
    // Seconds since start, 0 to 86400.
    float elapsed();
    // Adds the running time to the accumulated time; returns the accumulated time.
    float stop();
    float read();
    bool running() const { return running_; }

private:
    const Clock* clock_;
    bool running_ = false;
    TimeOfDay startTime_;
    TimeOfDay lastTime_;
    float accumulated_ = 0.0f;
};

}  // namespace tavrel
