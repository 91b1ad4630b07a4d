#include "batch/CsvTraceWriter.h"

#include <charconv>

#include "core/OutputFile.h"
#include "engine/ScaledValue.h"

namespace tavrel {

namespace {

// to_chars in the general format with a precision is printf's %.6g, byte for
// byte, without the cost of parsing a format.
void appendNumber(std::string& text, double value) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
    text.append(digits, result.ptr);
}

void appendInteger(std::string& text, int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

}  // namespace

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
    appendNumber(row, time);
    for (const TraceColumn& column : columns_) {
        row += ',';
        appendNumber(row, static_cast<double>(column.value->decode(column.value->current())));
    }
    row += '\n';
}

}  // namespace tavrel
