#pragma once

#include <cstddef>
#include <string_view>

#include "core/MessageSink.h"

namespace tavrel::fuzz {

// Takes every posted line and keeps only their total length.
class DiscardingMessageSink final : public MessageSink {
public:
    void postMessage(std::string_view line) override { characters_ += line.size(); }
    std::size_t characters() const { return characters_; }

private:
    std::size_t characters_ = 0;
};

}  // namespace tavrel::fuzz
