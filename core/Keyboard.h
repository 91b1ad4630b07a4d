#pragma once

#include <cstdint>

namespace tavrel {

// Key codes are single bytes: ASCII, plus extended keys (F1 = 128 ... Alt-M = 250).
using KeyCode = uint8_t;

// The physical keyboard as a presentation backend delivers it, keys already
// mapped to the program's key codes.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Whether a key is waiting; never blocks.
    virtual bool keyWaiting() = 0;
    // Waits for a key. A keyboard that can never deliver one (a headless run
    // whose key file has ended) does not return; it ends the program cleanly.
    virtual KeyCode readKey() = 0;
};

// Where all line input and menus take their keys from: the keyboard, or a
// key file replayed with the keyboard taking priority.
class KeySource {
public:
    virtual ~KeySource() = default;
    virtual bool keyPressed() = 0;
    virtual KeyCode getKey() = 0;
};

}  // namespace tavrel
