#pragma once

#include <string>
#include <vector>

namespace tavrel {

class ScaledValue;
class SegmentSystem;

// One traced quantity: its label (SEG.VAR or SEG.VAR.out) and the value it reads.
struct TraceColumn {
    std::string label;
    const ScaledValue* value = nullptr;
};

using TraceColumns = std::vector<TraceColumn>;

// Every declared variable of every segment, segments in load order and
// variables in declaration order; an INOUT variable gives its input side and
// then its output side (SEG.VAR.out). Names lose their trailing blank.
TraceColumns collectTraceColumns(const SegmentSystem& system);

}  // namespace tavrel
