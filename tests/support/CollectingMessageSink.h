#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/MessageSink.h"

namespace tavrel::testing {

// Keeps every posted line so that a test can compare them.
class CollectingMessageSink final : public MessageSink {
public:
    void postMessage(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

}  // namespace tavrel::testing
