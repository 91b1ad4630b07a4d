/*
 * Turns clock readings into seconds of the day and sums running intervals. start records the time
 * of day, elapsed measures from that start to now, stop folds the running interval into the total
 * once, and read adds it without stopping.
 */
#include "engine/Stopwatch.h"

#include <array>

namespace tavrel {

float secondsOfDay(const TimeOfDay& time) {
    // For example 13:05:07 with 50 hundredths gives (13 * 60 + 5) * 60 + 7 = 47107, plus 0.5, so
    // 47107.5.
    const int32_t seconds = (time.hour * int32_t{60} + time.minute) * 60 + time.second;
    return static_cast<float>(seconds + time.hundredths / 100.0);
}

int16_t dayOfYear(const CalendarDate& date) {
    static constexpr std::array<int16_t, 12> DAYS_BEFORE_MONTH = {0,   31,  59,  90,  120, 151,
                                                                  181, 212, 243, 273, 304, 334};
    const int16_t before =
        date.month >= 1 && date.month <= 12 ? DAYS_BEFORE_MONTH[date.month - 1] : 0;
    return static_cast<int16_t>(before + date.day);
}

void Stopwatch::start() {
    startTime_ = clock_->timeOfDay();
    running_ = true;
}

float Stopwatch::elapsed() {
    constexpr float SECONDS_PER_DAY = 86400.0f;
    lastTime_ = clock_->timeOfDay();
    const float seconds = secondsOfDay(lastTime_) - secondsOfDay(startTime_);
    // Starting at 86390 and reading at 10 gives -86380, and adding a day makes it 20 seconds.
    return seconds < 0.0f ? seconds + SECONDS_PER_DAY : seconds;  // passed midnight
}

float Stopwatch::stop() {
    if (running_) {
        running_ = false;
        accumulated_ += elapsed();
    }
    return accumulated_;
}

float Stopwatch::read() { return running_ ? accumulated_ + elapsed() : accumulated_; }

}  // namespace tavrel
