/*
 * Turns load errors into posted lines and listener reports, and caps how many errors one file
 * shows. A source error is first counted for the reader's file by admitError. Once it is admitted,
 * the reader frames the line, the caret marker and the message, the listener hears of it at the
 * current token, and then the lines go to the sink. Warnings bypass the count.
 */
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
    // With no caret, the marker line posts empty.
    marker.resize(caret == std::string::npos ? 0 : caret + 1);
    for (std::size_t i = 0; i < marker.size() && i < line.size(); ++i) {
        // E.g. source "\tx" with marker " ^" gives "\t^", which keeps the caret under x however
        // wide the tab is shown.
        if (line[i] == '\t' && marker[i] == ' ') marker[i] = '\t';
    }
    return marker;
}

}  // namespace

void SourceErrorReporter::sourceError(SourceReader& reader, std::string_view message,
                                      std::string_view expected) {
    if (!admitError(reader)) return;
    SourceErrorLines lines = reader.Error_lines(message, expected);
    tellListener(reader, {{}, 0, 0, message, expected, false});
    postLines(std::move(lines));
}

void SourceErrorReporter::sourceWarning(SourceReader& reader, std::string_view message) {
    SourceErrorLines lines = reader.Error_lines(message, {});
    tellListener(reader, {{}, 0, 0, message, {}, true});
    // The message line is rebuilt, so a warning never shows expected text.
    lines.message = "    Warning ";
    lines.message += message;
    postLines(std::move(lines));
}

bool SourceErrorReporter::admitError(SourceReader& reader) {
    const int count = reader.countError();
    if (count <= MAX_ERRORS_PER_FILE) return true;
    // With the limit at 50, the 51st error shows "Too many errors" in its place, and that is told
    // only once. It and every later error abandon the file, so reading stops.
    if (count == MAX_ERRORS_PER_FILE + 1) {
        constexpr std::string_view TOO_MANY = "Too many errors";
        tellListener(reader, {{}, 0, 0, TOO_MANY, {}, false});
        notice(TOO_MANY);
    }
    reader.abandon();
    return false;
}

void SourceErrorReporter::tellListener(const SourceReader& reader, SourceError error) {
    if (listener_ == nullptr) return;
    error.file = reader.fileName();
    error.line = reader.lineNumber();
    error.column = reader.tokenColumn();
    listener_->sourceError(error);
}

void SourceErrorReporter::postLines(SourceErrorLines lines) {
    if (sink_ == nullptr) return;
    const std::string line = withoutLineEnd(std::move(lines.line));
    sink_->postMessage(line);
    sink_->postMessage(markerUpToCaret(std::move(lines.marker), line));
    sink_->postMessage(lines.message);
}

void SourceErrorReporter::limitError(std::string_view what, int limit, SourceReader* where) {
    // Only a limit error with a place counts toward the file's limit. E.g. "symbols" and 100 post
    // "Exceeded maximum number of symbols 100".
    if (where != nullptr && !admitError(*where)) return;
    std::string text = "Exceeded maximum number of ";
    text += what;
    char number[16];
    std::snprintf(number, sizeof number, " %d", limit);
    text += number;
    if (where != nullptr) tellListener(*where, {{}, 0, 0, text, {}, false});
    notice(text);
}

void SourceErrorReporter::notice(std::string_view line) {
    if (sink_ != nullptr) sink_->postMessage(line);
}

void SourceErrorReporter::fileError(std::string_view file, std::string_view message, std::string_view shown) {
    notice(shown.empty() ? message : shown);
    if (listener_ != nullptr) listener_->sourceError(wholeFileError(file, message));
}

}  // namespace tavrel
