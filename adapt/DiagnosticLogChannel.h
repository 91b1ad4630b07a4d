#pragma once

#include <string_view>

#include "adapt/DiagnosticChannel.h"
#include "shell/DiagnosticLog.h"

namespace tavrel {

// Adapt mode's trace lines into the program's diagnostic log.
class DiagnosticLogChannel final : public DiagnosticChannel {
public:
    // The log is not owned.
    explicit DiagnosticLogChannel(DiagnosticLog& log) : log_(log) {}
    bool enabled() const override { return log_.diagLogEnabled(); }
    void message(std::string_view text, bool newBlock) override { log_.diagMessage(text, newBlock); }

private:
    DiagnosticLog& log_;
};

}  // namespace tavrel
