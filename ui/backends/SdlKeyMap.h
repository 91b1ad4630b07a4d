#pragma once

#include <cstdint>

#include "core/Keyboard.h"

namespace tavrel {

// The program's key code for an SDL key press (SDL key symbol and modifier
// state), or 0 when the press gives no code of its own: unmapped keys, and
// ordinary characters, which arrive as text input instead. PrintScreen and
// F12 give the screenshot key 183.
KeyCode sdlKeyCode(int32_t sdlKey, uint16_t sdlModifiers);

// Keys the window takes for itself; the program never sees them.
enum class WindowKey {
    NONE,
    FULLSCREEN,  // F11, Alt-Enter: fullscreen on or off
    SCALE_MODE,  // Shift-F11: sharp or whole scaling
};
WindowKey sdlWindowKey(int32_t sdlKey, uint16_t sdlModifiers);

// The key code of a text input event's UTF-8 text: its character when that
// is one printable ASCII character, else 0.
KeyCode sdlTextKeyCode(const char* text);

}  // namespace tavrel
