/*
 * Writes trace lines to a file, opening and finishing it for each message through the injected
 * file operations. Only the first of a run of write failures is reported to an optional sink.
 */
#include "shell/DiagnosticLog.h"

#include <cstdio>

#include "core/MessageSink.h"
#include "core/OutputFile.h"

namespace tavrel {

DiagnosticLog::DiagnosticLog(std::string fileName, FreeMemoryBytes freeMemory, FileOperations& files)
    : fileName_(std::move(fileName)), freeMemory_(std::move(freeMemory)), files_(files) {}

void DiagnosticLog::setDiagLog(bool on, bool restart) {
    on_ = on;
    restart_ = restart;
}

bool DiagnosticLog::diagMessage(std::string_view text, bool newBlock) {
    if (!on_) return false;
    std::string lines;
    if (newBlock) {
        // Without a memory function the header shows zero; for example, 1234567 bytes prints
        // "Memory left=1234.567000".
        const uint64_t bytes = freeMemory_ ? freeMemory_() : 0;
        char memory[64];
        std::snprintf(memory, sizeof memory, "Memory left=%f\n", static_cast<double>(bytes) / 1000.0);
        lines = memory;
    }
    lines.append(text);
    lines.push_back('\n');
    OutputFile file(files_);
    // Only a message that starts a block replaces the file, and only when restart is set.
    const auto mode = newBlock && restart_ ? OutputFile::Mode::REPLACE : OutputFile::Mode::APPEND;
    if (file.open(fileName_, mode) && file.write(lines) && file.finish()) {
        failing_ = false;
        return true;
    }
    // A success clears failing_, so the next failure after it is reported again.
    if (!failing_ && failures_ != nullptr) failures_->postMessage("Cannot write the diagnostic log: " + file.error());
    failing_ = true;
    return false;
}

}  // namespace tavrel
