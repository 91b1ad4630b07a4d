/*
 * A diagnostic channel for tests that reports itself enabled, keeps every message text in arrival
 * order and counts how many of them began a new block.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "adapt/DiagnosticChannel.h"

namespace tavrel::testing {

// Keeps the trace lines of adapt mode.
class CollectingChannel final : public DiagnosticChannel {
public:
    bool enabled() const override { return true; }
    void message(std::string_view text, bool newBlock) override {
        lines.emplace_back(text);
        blocks += newBlock ? 1 : 0;
    }
    std::vector<std::string> lines;
    int blocks = 0;
};

}  // namespace tavrel::testing
