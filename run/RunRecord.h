#pragma once

#include <array>
#include <cstdint>

#include "language/SegmentRecords.h"

namespace tavrel {

// What a segment is to the system: run control and adapt mode look for the
// emulation (plant) and evaluation segments by it.
enum class SegmentRole : uint8_t { NORMAL = 0, EMULATION = 1, EVALUATION = 2 };

// Where an input takes its value from: one of these codes, or 0..9 for the
// segment whose output feeds it.
inline constexpr int8_t SOURCE_CLOCK = -3;  // a system clock quantity (1 CLOCK, 2 TIME, 3 DATE)
inline constexpr int8_t SOURCE_NONE = -2;   // not connected, in a system that is not simulation-only
inline constexpr int8_t SOURCE_OWN = -1;    // not connected: keeps the value it has

// Scheduling data of one segment of a system.
struct RunRecord {
    RunRecord() {
        source.fill(SOURCE_NONE);
        sourceIndex.fill(-1);
    }

    double lastRun = 0.0;  // system TIME of the segment's last run
    std::array<int8_t, MAX_VARIABLES> source;
    // Clock quantity or output index in the source segment; -1 when not connected.
    std::array<int16_t, MAX_VARIABLES> sourceIndex;
    bool ran = true;     // ran in the last step
    bool active = true;  // takes part in scheduling
    SegmentRole role = SegmentRole::NORMAL;
};

}  // namespace tavrel
