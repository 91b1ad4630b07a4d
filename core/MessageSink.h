#pragma once

#include <string_view>

namespace tavrel {

// Where loading, parsing and settings code reports to, one line at a time.
// The shell shows the lines in its message box, the batch tool on standard
// error; tests collect them.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void postMessage(std::string_view line) = 0;
};

}  // namespace tavrel
