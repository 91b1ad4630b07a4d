#include "shell/DiagnosticLog.h"

#include <cstdio>

namespace tavrel {

DiagnosticLog::DiagnosticLog(std::string fileName, FreeMemoryBytes freeMemory)
    : fileName_(std::move(fileName)), freeMemory_(std::move(freeMemory)) {}

void DiagnosticLog::setDiagLog(bool on, bool restart) {
    on_ = on;
    restart_ = restart;
}

void DiagnosticLog::diagMessage(std::string_view text, bool newBlock) {
    if (!on_) return;
    std::FILE* file = std::fopen(fileName_.c_str(), newBlock && restart_ ? "w" : "a");
    if (file == nullptr) return;
    if (newBlock) {
        const uint64_t bytes = freeMemory_ ? freeMemory_() : 0;
        std::fprintf(file, "Memory left=%f\n", static_cast<double>(bytes) / 1000.0);
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
}

}  // namespace tavrel
