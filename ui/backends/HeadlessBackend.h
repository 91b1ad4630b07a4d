#pragma once

#include "ui/backends/Backend.h"

namespace tavrel {

// No window and no keyboard: the screen lives only in memory. Keys come only
// from pointer events given to it (as a test gives them); when a key is read
// and none is left, the input ends (see InputEnd::KEYS_EXHAUSTED).
class HeadlessBackend final : public Backend {
public:
    void present() override {}
    bool keyWaiting() override { return keyReady(); }
    KeyCode readKey() override;
};

}  // namespace tavrel
