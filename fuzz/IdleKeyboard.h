#pragma once

#include "core/Keyboard.h"

namespace tavrel::fuzz {

// No key is ever pressed; a read that would wait returns 0 instead.
class IdleKeyboard final : public Keyboard {
public:
    bool keyWaiting() override { return false; }
    KeyCode readKey() override { return 0; }
};

}  // namespace tavrel::fuzz
