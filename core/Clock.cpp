/*
 * Implements the machine clock with std::chrono and the C local-time conversion, and a manual
 * clock whose time moves only when it sleeps or is advanced. Sleeping on the manual clock adds the
 * seconds to a running count and moves its time forward, so tests can check waits without waiting.
 */
#include "core/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tavrel {

namespace {

// localtime_r fills a caller-owned tm instead of the shared static one that localtime uses.
std::tm localNow(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace

TimeOfDay SystemClock::timeOfDay() const {
    const auto now = std::chrono::system_clock::now();
    const std::tm local = localNow(now);
    const auto sinceEpoch = now.time_since_epoch();
    // Hundredths come from the millisecond part of the same instant: 1234567 ms leaves 567 ms,
    // which gives 56 hundredths.
    const auto hundredths =
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000 / 10;
    return TimeOfDay{static_cast<uint8_t>(local.tm_hour), static_cast<uint8_t>(local.tm_min),
                     static_cast<uint8_t>(local.tm_sec), static_cast<uint8_t>(hundredths)};
}

CalendarDate SystemClock::date() const {
    const std::tm local = localNow(std::chrono::system_clock::now());
    // tm counts years from 1900 and months from 0, hence the offsets.
    return CalendarDate{static_cast<int16_t>(local.tm_year + 1900),
                        static_cast<uint8_t>(local.tm_mon + 1), static_cast<uint8_t>(local.tm_mday)};
}

void SystemClock::sleepSeconds(unsigned seconds) {
#ifdef __EMSCRIPTEN__
    // The browser's page must go on while the program sleeps.
    emscripten_sleep(seconds * 1000);
#else
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
#endif
}

void ManualClock::sleepSeconds(unsigned seconds) {
    secondsSlept_ += seconds;
    advanceHundredths(seconds * 100u);
}

void ManualClock::advanceHundredths(uint32_t hundredths) {
    constexpr uint32_t HUNDREDTHS_PER_DAY = 24u * 3600u * 100u;
    // The time is flattened to hundredths since midnight, added to, and wrapped at one day. For
    // example, 23:59:59.90 is 8639990; adding 20 gives 8640010 % 8640000 = 10, which is
    // 00:00:00.10.
    uint32_t total = ((time_.hour * 60u + time_.minute) * 60u + time_.second) * 100u + time_.hundredths;
    total = (total + hundredths) % HUNDREDTHS_PER_DAY;
    time_.hundredths = static_cast<uint8_t>(total % 100);
    total /= 100;
    time_.second = static_cast<uint8_t>(total % 60);
    total /= 60;
    time_.minute = static_cast<uint8_t>(total % 60);
    time_.hour = static_cast<uint8_t>(total / 60);
}

}  // namespace tavrel
