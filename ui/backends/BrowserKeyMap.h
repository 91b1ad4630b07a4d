#pragma once

#include <string_view>

#include "core/Keyboard.h"

namespace tavrel {

// A key press as a web page's keydown event gives it: `key` is the
// character or the key's name ("a", "A", "F4", "ArrowUp"), `code` the
// physical key ("KeyA", "Digit1", "BracketLeft"), which the Alt and Ctrl
// combinations go by because the keyboard layout changes `key` under them.
struct BrowserKeyEvent {
    std::string_view key;
    std::string_view code;
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
};

// The program's key code for the press, or 0 when it gives none (modifier
// keys alone, F11, characters outside printable ASCII). F12 and
// PrintScreen give the screenshot key 183.
KeyCode browserKeyCode(const BrowserKeyEvent& event);

}  // namespace tavrel
