#pragma once

#include <cstdint>
#include <cstdio>

#include "batch/TraceColumn.h"

namespace tavrel {

// Writes a trace as comma-separated values: a header "step,time,<labels>"
// and one row per step with the time and the decoded values as %.6g.
class CsvTraceWriter {
public:
    // The stream is not owned.
    CsvTraceWriter(std::FILE* out, const TraceColumns& columns);

    void writeHeader();
    void writeRow(int32_t step, double time);
    // False once any write has failed.
    bool good() const;

private:
    std::FILE* out_;
    const TraceColumns& columns_;
};

}  // namespace tavrel
