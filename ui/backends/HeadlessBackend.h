#pragma once

#include "ui/backends/Backend.h"

namespace tavrel {

// No window and no keyboard: the screen lives only in memory, no key is ever
// waiting, and a key read ends the input (see InputEnd::KEYS_EXHAUSTED).
class HeadlessBackend final : public Backend {
public:
    void present() override {}
    bool keyWaiting() override { return false; }
    KeyCode readKey() override;
};

}  // namespace tavrel
