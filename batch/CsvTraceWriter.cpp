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
    row.clear();
    appendInteger(row, step);
    row += ',';
    appendG6(row, time);
    for (const TraceColumn& column : columns_) {
        row += ',';
        appendG6(row, column.value->decode(column.value->current()));
    }
    row += '\n';
}

}  // namespace tavrel
