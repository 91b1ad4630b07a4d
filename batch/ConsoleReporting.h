#pragma once

#include <cstdio>
#include <string_view>

#include "core/MessageSink.h"
#include "language/SourceErrorReporter.h"

namespace tavrel {

// Posts every message as one line on a stream (standard error for the batch tool).
class StreamMessageSink final : public MessageSink {
public:
    explicit StreamMessageSink(std::FILE* out) : out_(out) {}
    void postMessage(std::string_view line) override;

private:
    std::FILE* out_;
};

// Writes "FILE:LINE:COL: error: MESSAGE" (or "warning:") before the lines of
// each source error, the form editors jump to; "FILE: error: MESSAGE" for an
// error of the whole file.
class ErrorLocationPrinter final : public SourceErrorListener {
public:
    explicit ErrorLocationPrinter(std::FILE* out) : out_(out) {}
    void sourceError(const SourceError& error) override;

private:
    std::FILE* out_;
};

}  // namespace tavrel
