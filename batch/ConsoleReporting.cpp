#include "batch/ConsoleReporting.h"

namespace tavrel {

namespace {

void writeText(std::FILE* out, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace

void StreamMessageSink::postMessage(std::string_view line) {
    writeText(out_, line);
    std::fputc('\n', out_);
}

void ErrorLocationPrinter::sourceError(const SourceError& error) {
    std::fprintf(out_, "%.*s:%lld:%lld: %s: ", static_cast<int>(error.file.size()), error.file.data(),
                 static_cast<long long>(error.line), static_cast<long long>(error.column),
                 error.warning ? "warning" : "error");
    writeText(out_, error.message);
    if (!error.expected.empty()) {
        writeText(out_, ": ");
        writeText(out_, error.expected);
        writeText(out_, " expected");
    }
    std::fputc('\n', out_);
}

}  // namespace tavrel
