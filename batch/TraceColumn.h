#pragma once

#include <string>
#include <vector>

namespace tavrel {

class ScaledValue;

// One traced quantity: its label (SEG.VAR or SEG.VAR.out) and the value it reads.
struct TraceColumn {
    std::string label;
    const ScaledValue* value = nullptr;
};

using TraceColumns = std::vector<TraceColumn>;

}  // namespace tavrel
