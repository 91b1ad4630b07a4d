/*
 * Formats the header and each trace row as CSV text in a reused buffer and passes it to the
 * OutputFile in one write.
 */
#include "batch/CsvTraceWriter.h"

#include "batch/NumberText.h"
#include "core/OutputFile.h"
#include "engine/ScaledValue.h"

namespace tavrel {

CsvTraceWriter::CsvTraceWriter(OutputFile& out, const TraceColumns& columns) : out_(out), columns_(columns) {}

bool CsvTraceWriter::writeHeader() {
    std::string header = "step,time";
    for (const TraceColumn& column : columns_) {
        header += ',';
        header += column.label;
    }
    header += '\n';
    return out_.write(header);
}

bool CsvTraceWriter::writeRow(int64_t step, double time) {
    formatRow(step, time, row_);
    return out_.write(row_);
}

void CsvTraceWriter::formatRow(int64_t step, double time, std::string& row) const {
    // Every field (step, time and each column) gets NUMBER_TEXT_ROOM characters plus a separator;
    // the string is cut to what was written.
    row.resize((columns_.size() + 2) * (NUMBER_TEXT_ROOM + 1));
    char* out = writeInteger(row.data(), step);
    *out++ = ',';
    out = writeG6(out, time);
    for (const TraceColumn& column : columns_) {
        *out++ = ',';
        // Each column shows its current value decoded from the stored encoding.
        out = writeG6(out, column.value->decode(column.value->current()));
    }
    *out++ = '\n';
    row.resize(static_cast<std::size_t>(out - row.data()));
}

}  // namespace tavrel
