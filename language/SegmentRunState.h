#pragma once

#include <array>
#include <vector>

#include "engine/ScaledValue.h"
#include "language/SystemVariables.h"

namespace tavrel {

// What running changes in a segment: the values of its inputs, outputs
// (an INOUT's output side among them) and locals, its system variables and
// its run flags. It fits any segment with the same variable counts.
struct SegmentRunState {
    std::vector<ScaledValue> inputs;
    std::vector<ScaledValue> outputs;
    std::vector<ScaledValue> locals;
    std::array<float, SystemVariables::COUNT> systemValues{};
    bool initialized = false;
    bool enabled = true;
    bool wasRunning = true;
    bool enableTruth = true;
};

}  // namespace tavrel
