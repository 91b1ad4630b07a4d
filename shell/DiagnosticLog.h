#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/FileOperations.h"
#include "core/FreeMemory.h"

namespace tavrel {

class MessageSink;

// Trace file for the diagnostic switches of the command line. Every message
// opens and closes the file, so what was written survives a failure of the
// program. Off unless switched on; then it costs one flag test.
class DiagnosticLog {
public:
    static constexpr const char* DEFAULT_FILE_NAME = "tvrdiag.log";
    using FreeMemoryBytes = std::function<uint64_t()>;

    // The file operations are not owned.
    explicit DiagnosticLog(std::string fileName = DEFAULT_FILE_NAME,
                           FreeMemoryBytes freeMemory = systemFreeMemoryBytes,
                           FileOperations& files = systemFileOperations());

    // Where failures to write are reported (not owned; null for nowhere):
    // the first failure of a run of them, "Cannot write the diagnostic log:
    // PATH: reason", so a full disk does not flood the screen.
    void reportFailuresTo(MessageSink* sink) { failures_ = sink; }

    // restart: a message that starts a new block empties the file first;
    // otherwise every message is appended.
    void setDiagLog(bool on, bool restart);
    bool diagLogEnabled() const { return on_; }

    // Writes the text as one line; a new block is preceded by the free
    // memory in thousands of bytes. False when it is not written: the log is
    // off, or the file cannot be written (which is reported; the file then
    // keeps what it held, without a part of this message).
    bool diagMessage(std::string_view text, bool newBlock);

private:
    std::string fileName_;
    FreeMemoryBytes freeMemory_;
    FileOperations& files_;
    MessageSink* failures_ = nullptr;
    bool failing_ = false;
    bool on_ = false;
    bool restart_ = true;
};

}  // namespace tavrel
