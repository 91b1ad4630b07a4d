#include "language/SourceErrorReporter.h"

#include <cstdio>
#include <string>

#include "core/MessageSink.h"
#include "language/SourceReader.h"

namespace tavrel {

namespace {

std::string withoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The marker line up to its caret; tabs of the source line are kept so that
// the caret stands under the token however tabs are shown.
std::string markerUpToCaret(std::string marker, std::string_view line) {
    const std::size_t caret = marker.find('^');
    marker.resize(caret == std::string::npos ? 0 : caret + 1);
    for (std::size_t i = 0; i < marker.size() && i < line.size(); ++i) {
        if (line[i] == '\t' && marker[i] == ' ') marker[i] = '\t';
    }
    return marker;
}

}  // namespace

void SourceErrorReporter::sourceError(SourceReader& reader, std::string_view message,
                                      std::string_view expected) {
    SourceErrorLines lines = reader.Error_lines(message, expected);
    if (listener_ != nullptr) {
        listener_->sourceError({reader.fileName(), reader.lineNumber(), reader.tokenColumn(),
                                message, expected});
    }
    if (sink_ == nullptr) return;
    const std::string line = withoutLineEnd(std::move(lines.line));
    sink_->postMessage(line);
    sink_->postMessage(markerUpToCaret(std::move(lines.marker), line));
    sink_->postMessage(lines.message);
}

void SourceErrorReporter::limitError(std::string_view what, int limit, const SourceReader* where) {
    std::string text = "Exceeded maximum number of ";
    text += what;
    char number[16];
    std::snprintf(number, sizeof number, " %d", limit);
    text += number;
    if (listener_ != nullptr && where != nullptr) {
        listener_->sourceError({where->fileName(), where->lineNumber(), where->tokenColumn(), text, {}});
    }
    notice(text);
}

void SourceErrorReporter::notice(std::string_view line) {
    if (sink_ != nullptr) sink_->postMessage(line);
}

}  // namespace tavrel
