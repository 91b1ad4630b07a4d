#pragma once

#include <cstdint>
#include <string_view>

namespace tavrel {

class MessageSink;
class SourceReader;
struct SourceErrorLines;

// A source error with its place in the file (line and column count from 1;
// line 0 for the file as a whole, such as one that cannot be opened).
struct SourceError {
    std::string_view file;
    int64_t line = 0;
    int64_t column = 0;
    std::string_view message;
    std::string_view expected;  // empty when the error names nothing expected
    bool warning = false;       // the load goes on and may succeed
};

// An error of the file as a whole, at line 0. A message that starts with
// the file's name ("NAME: not a regular file") loses it, since the error
// names its file.
inline SourceError wholeFileError(std::string_view file, std::string_view message) {
    SourceError error;
    error.file = file;
    error.message = message;
    if (message.size() > file.size() + 2 && message.starts_with(file) && message.substr(file.size()).starts_with(": "))
        error.message = message.substr(file.size() + 2);
    return error;
}

// Told of every source error before its lines are posted, e.g. by a batch
// tool that prints FILE:LINE:COL in front of them.
class SourceErrorListener {
public:
    virtual ~SourceErrorListener() = default;
    virtual void sourceError(const SourceError& error) = 0;
};

// Shows load errors: a source error as three posted lines (the line without
// its newline, a marker line with "^" under the current token, and
// "    Error %s" or "    Error %s: %s expected"); a warning the same way with
// "    Warning %s"; a limit error as the single line "Exceeded maximum number
// of %s %d". Sink and listener may be null.
//
// A file gets at most MAX_ERRORS_PER_FILE errors (limit errors with a place
// included, warnings not): the next one is shown as "Too many errors" and the
// rest of the file is abandoned, so that a file of another kind or a huge
// broken one fails at once instead of burying the first errors.
class SourceErrorReporter {
public:
    static constexpr int MAX_ERRORS_PER_FILE = 50;

    SourceErrorReporter(MessageSink* sink, SourceErrorListener* listener)
        : sink_(sink), listener_(listener) {}

    void sourceError(SourceReader& reader, std::string_view message, std::string_view expected = {});
    void sourceWarning(SourceReader& reader, std::string_view message);
    // The listener hears of it only when the reader says where it happened.
    void limitError(std::string_view what, int limit, SourceReader* where = nullptr);
    void notice(std::string_view line);
    // An error of the file as a whole: shown as the line given (the message
    // when none is) and told to the listener at line 0.
    void fileError(std::string_view file, std::string_view message, std::string_view shown = {});

private:
    // Counts an error of the reader's file; false when it is not to be shown.
    bool admitError(SourceReader& reader);
    // Places the error at the reader's current token.
    void tellListener(const SourceReader& reader, SourceError error);
    void postLines(SourceErrorLines lines);

    MessageSink* sink_;
    SourceErrorListener* listener_;
};

}  // namespace tavrel
