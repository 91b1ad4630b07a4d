/*
 * Writes messages and source errors as plain text lines on a stdio stream.
 */
#include "batch/ConsoleReporting.h"

namespace tavrel {

namespace {

// Writes exactly size bytes, so views without a terminating zero are fine.
void writeText(std::FILE* out, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace

void StreamMessageSink::postMessage(std::string_view line) {
    writeText(out_, line);
    std::fputc('\n', out_);
}

void ErrorLocationPrinter::sourceError(const SourceError& error) {
    writeText(out_, error.file);
    // A line of 0 or less drops the position, giving "FILE: error: MESSAGE".
    if (error.line > 0)
        std::fprintf(out_, ":%lld:%lld", static_cast<long long>(error.line), static_cast<long long>(error.column));
    std::fprintf(out_, ": %s: ", error.warning ? "warning" : "error");
    writeText(out_, error.message);
    // A non-empty expected part adds ": X expected".
    if (!error.expected.empty()) {
        writeText(out_, ": ");
        writeText(out_, error.expected);
        writeText(out_, " expected");
    }
    std::fputc('\n', out_);
}

}  // namespace tavrel
