/*
 * Turns SDL key presses into the program's key codes or window keys, and one-character text input
 * into printable codes. sdlKeyCode tests in a fixed order, so the first match wins: F1 to F10, the
 * screenshot keys, navigation keys, Enter, Escape, Backspace and Tab, letters, then Alt and Ctrl
 * combinations. sdlWindowKey is a separate test that sdlKeyCode never consults.
 */
#include "ui/backends/SdlKeyMap.h"

#include <SDL.h>

#include <cstring>

#include "core/AltLetterKey.h"
#include "core/KeyCodes.h"

namespace tavrel {
namespace {

struct NavigationKey {
    SDL_Keycode key;
    KeyCode plain;
    KeyCode withCtrl;
};

// Up, Down, Insert and Delete list the same code twice, so Ctrl is dropped for them.
constexpr NavigationKey NAVIGATION[] = {
    {SDLK_HOME, KEY_HOME, KEY_CTRL_HOME},       {SDLK_UP, KEY_UP, KEY_UP},
    {SDLK_PAGEUP, KEY_PGUP, KEY_CTRL_PGUP},     {SDLK_LEFT, KEY_LEFT, KEY_CTRL_LEFT},
    {SDLK_RIGHT, KEY_RIGHT, KEY_CTRL_RIGHT},    {SDLK_END, KEY_END, KEY_CTRL_END},
    {SDLK_DOWN, KEY_DOWN, KEY_DOWN},            {SDLK_PAGEDOWN, KEY_PGDN, KEY_CTRL_PGDN},
    {SDLK_INSERT, KEY_INSERT, KEY_INSERT},      {SDLK_DELETE, KEY_DELETE, KEY_DELETE},
};

}  // namespace

WindowKey sdlWindowKey(int32_t sdlKey, uint16_t sdlModifiers) {
    const bool shift = sdlModifiers & KMOD_SHIFT;
    const bool ctrl = sdlModifiers & KMOD_CTRL;
    const bool alt = sdlModifiers & KMOD_ALT;
    // Alt or Ctrl with F11 gives no window key, and Shift picks the scale mode. sdlKeyCode on its
    // own still maps Alt-Enter to KEY_ENTER.
    if (sdlKey == SDLK_F11 && !ctrl && !alt) return shift ? WindowKey::SCALE_MODE : WindowKey::FULLSCREEN;
    if ((sdlKey == SDLK_RETURN || sdlKey == SDLK_KP_ENTER) && alt && !ctrl && !shift) return WindowKey::FULLSCREEN;
    return WindowKey::NONE;
}

KeyCode sdlKeyCode(int32_t sdlKey, uint16_t sdlModifiers) {
    const bool shift = sdlModifiers & KMOD_SHIFT;
    const bool ctrl = sdlModifiers & KMOD_CTRL;
    const bool alt = sdlModifiers & KMOD_ALT;
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F10) {
        int n = sdlKey - SDLK_F1;
        // Modifiers are tried in the order Alt, Ctrl, Shift, and the key's offset from F1 is
        // added: Ctrl-Shift-F3 gives KEY_CTRL_F1 + 2.
        return static_cast<KeyCode>((alt ? KEY_ALT_F1 : ctrl ? KEY_CTRL_F1 : shift ? KEY_SHIFT_F1 : KEY_F1) + n);
    }
    if (sdlKey == SDLK_PRINTSCREEN || sdlKey == SDLK_F12) return KEY_CTRL_PRTSC;
    for (const NavigationKey& k : NAVIGATION)
        if (k.key == sdlKey) return ctrl ? k.withCtrl : k.plain;
    switch (sdlKey) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KEY_ENTER;
        case SDLK_ESCAPE: return KEY_ESC;
        case SDLK_BACKSPACE: return ctrl ? KEY_CTRL_BACKSPACE : KEY_BACKSPACE;
        case SDLK_TAB: return shift ? KEY_SHIFT_TAB : KEY_TAB;
        default: break;
    }
    // Letters with no modifier, or only Shift, give 0 because their characters arrive as text
    // input. Alt is tested before Ctrl, so Ctrl-Alt-A takes the Alt code.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
        char letter = static_cast<char>(sdlKey);
        if (alt) return altLetterKey(letter);
        if (ctrl) return static_cast<KeyCode>(KEY_CTRL_A + (letter - 'a'));
        return 0;
    }
    if (alt) {
        // SDLK_0 lies just below SDLK_1, outside the offset range, so 0 is tested on its own.
        if (sdlKey >= SDLK_1 && sdlKey <= SDLK_9) return static_cast<KeyCode>(KEY_ALT_1 + (sdlKey - SDLK_1));
        if (sdlKey == SDLK_0) return KEY_ALT_0;
        if (sdlKey == SDLK_MINUS) return KEY_ALT_MINUS;
        if (sdlKey == SDLK_EQUALS) return KEY_ALT_EQUAL;
    }
    if (ctrl) {
        switch (sdlKey) {
            case SDLK_LEFTBRACKET: return KEY_ESC;
            case SDLK_BACKSLASH: return KEY_CTRL_BSLASH;
            case SDLK_RIGHTBRACKET: return KEY_CTRL_RBRACKET;
            case SDLK_6: return KEY_CTRL_CARET;
            case SDLK_MINUS: return KEY_CTRL_MINUS;
            case SDLK_2: return KEY_CTRL_AT;
            default: break;
        }
    }
    return 0;
}

KeyCode sdlTextKeyCode(const char* text) {
    // Empty text and every multi-byte UTF-8 character fail the length test. Of the single bytes,
    // only space through tilde pass.
    if (text == nullptr || std::strlen(text) != 1) return 0;
    char c = text[0];
    return c >= ' ' && c <= '~' ? static_cast<KeyCode>(c) : 0;
}

}  // namespace tavrel
