#pragma once

#include "core/Keyboard.h"

namespace tavrel {

class KeyReader;

// The keys of a headless run: the key reader's, and the end of the program
// as soon as a key is looked for that can never come (the key file has
// ended, or there was none). Without this a run loop that only polls, such
// as continuous running, would wait for ever.
class HeadlessKeys final : public KeySource {
public:
    explicit HeadlessKeys(KeyReader& reader) : reader_(reader) {}
    // Throws ProgramEnd when no key is waiting and none can come.
    bool keyPressed() override;
    KeyCode getKey() override;

private:
    KeyReader& reader_;
};

}  // namespace tavrel
