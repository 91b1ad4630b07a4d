#pragma once

#include <cstdint>

namespace tavrel {

// Time of day with the resolution of the program's clock: hundredths of a second.
struct TimeOfDay {
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t hundredths = 0;
};

struct CalendarDate {
    int16_t year = 1980;
    uint8_t month = 1;  // 1..12
    uint8_t day = 1;    // 1..31
};

// The one source of time and sleeping; tests replace it with a fake clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay timeOfDay() const = 0;
    virtual CalendarDate date() const = 0;
    virtual void sleepSeconds(unsigned seconds) = 0;
};

// Local wall-clock time of the machine.
class SystemClock final : public Clock {
public:
    TimeOfDay timeOfDay() const override;
    CalendarDate date() const override;
    void sleepSeconds(unsigned seconds) override;
};

// A clock that stands still until told to move; sleeping advances it.
class ManualClock final : public Clock {
public:
    TimeOfDay timeOfDay() const override { return time_; }
    CalendarDate date() const override { return date_; }
    void sleepSeconds(unsigned seconds) override;

    void setTime(TimeOfDay time) { time_ = time; }
    void setDate(CalendarDate date) { date_ = date; }
    // Moves the time forward, wrapping at midnight.
    void advanceHundredths(uint32_t hundredths);
    unsigned secondsSlept() const { return secondsSlept_; }

private:
    TimeOfDay time_;
    CalendarDate date_;
    unsigned secondsSlept_ = 0;
};

}  // namespace tavrel
