#pragma once

#include <deque>

#include "core/Keyboard.h"

namespace tavrel::testing {

// A scripted keyboard. `waiting` keys are pressed already; `arriving` keys
// are pressed only while the program waits in readKey. A readKey that finds
// neither counts as a blocked read and returns 0 instead of waiting forever.
class FakeKeyboard final : public Keyboard {
public:
    bool keyWaiting() override { return !waiting.empty(); }
    KeyCode readKey() override {
        std::deque<KeyCode>& keys = waiting.empty() ? arriving : waiting;
        if (keys.empty()) {
            ++blockedReads;
            return 0;
        }
        const KeyCode key = keys.front();
        keys.pop_front();
        return key;
    }

    std::deque<KeyCode> waiting;
    std::deque<KeyCode> arriving;
    int blockedReads = 0;
};

}  // namespace tavrel::testing
