#pragma once

#include <string_view>

namespace tavrel {

// Where adapt mode writes its trace lines; the program points it at the
// diagnostic log, tests collect the lines.
class DiagnosticChannel {
public:
    virtual ~DiagnosticChannel() = default;
    virtual bool enabled() const = 0;
    // newBlock starts a new block of the log.
    virtual void message(std::string_view text, bool newBlock) = 0;
};

}  // namespace tavrel
