/*
 * Builds the list of traced columns by walking every segment's variables and pairing each
 * qualified name with the ScaledValue that it reads.
 */
#include "batch/TraceColumn.h"

#include "language/NameText.h"
#include "language/Segment.h"
#include "run/SegmentSystem.h"

namespace tavrel {

TraceColumns collectTraceColumns(const SegmentSystem& system) {
    TraceColumns columns;
    for (int16_t s = 0; s < system.segmentCount(); ++s) {
        const Segment& segment = *system.segment(s);
        for (int16_t v = 0; v < segment.variableCount(); ++v) {
            const std::string label = qualifiedName(segment.name(), segment.variableNameAt(v));
            const VariableRecord& variable = segment.variable(v);
            columns.push_back({label, variable.value.get()});
            // An INOUT variable with a negative outputIndex gets only its input column. Otherwise
            // its output side follows directly after, labelled with .out.
            if (variable.kind == VariableKind::INOUT && variable.outputIndex >= 0) {
                columns.push_back({label + ".out", segment.output(variable.outputIndex)});
            }
        }
    }
    return columns;
}

}  // namespace tavrel
