#pragma once

#include <cstdint>
#include <string>

#include "batch/TraceColumn.h"

namespace tavrel {

class OutputFile;

// Writes a trace as comma-separated values: a header "step,time,<labels>"
// and one row per step with the time and the decoded values, every number
// as printf's %.6g writes it.
class CsvTraceWriter {
public:
    // The file and the columns are not owned; the file is open.
    CsvTraceWriter(OutputFile& out, const TraceColumns& columns);

    // False once a write has failed (the file holds the reason).
    bool writeHeader();
    bool writeRow(int64_t step, double time);
    // Replaces row with the text writeRow writes, newline included.
    void formatRow(int64_t step, double time, std::string& row) const;

private:
    OutputFile& out_;
    const TraceColumns& columns_;
    std::string row_;
};

}  // namespace tavrel
