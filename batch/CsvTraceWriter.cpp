#include "batch/CsvTraceWriter.h"

#include "engine/ScaledValue.h"

namespace tavrel {

CsvTraceWriter::CsvTraceWriter(std::FILE* out, const TraceColumns& columns)
    : out_(out), columns_(columns) {}

void CsvTraceWriter::writeHeader() {
    std::fputs("step,time", out_);
    for (const TraceColumn& column : columns_) {
        std::fputc(',', out_);
        std::fputs(column.label.c_str(), out_);
    }
    std::fputc('\n', out_);
}

void CsvTraceWriter::writeRow(int32_t step, double time) {
    std::fprintf(out_, "%ld,%.6g", static_cast<long>(step), time);
    for (const TraceColumn& column : columns_) {
        std::fprintf(out_, ",%.6g", static_cast<double>(column.value->decode(column.value->current())));
    }
    std::fputc('\n', out_);
}

bool CsvTraceWriter::good() const { return std::ferror(out_) == 0; }

}  // namespace tavrel
