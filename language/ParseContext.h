#pragma once

#include <string_view>

#include "language/SourceErrorReporter.h"

namespace tavrel {

class Segment;
class SourceReader;

// What the parsers of one segment block share: the reader, the segment being
// filled, the error display and the success flag.
struct ParseContext {
    ParseContext(SourceReader& reader, Segment& segment, SourceErrorReporter& errors)
        : reader(reader), segment(segment), errors(errors) {}

    // Shows a source error at the current token and clears the success flag.
    void error(std::string_view message, std::string_view expected = {}) {
        errors.sourceError(reader, message, expected);
        ok = false;
    }
    // Shows a source error that does not fail the parse.
    void nonFatalError(std::string_view message, std::string_view expected = {}) {
        errors.sourceError(reader, message, expected);
    }
    // Shows a warning at the current token; the parse goes on.
    void warning(std::string_view message) { errors.sourceWarning(reader, message); }
    void limitError(std::string_view what, int limit) {
        errors.limitError(what, limit, &reader);
        ok = false;
    }

    SourceReader& reader;
    Segment& segment;
    SourceErrorReporter& errors;
    bool ok = true;
};

}  // namespace tavrel
