/*
 * Turns an SDL key press and its modifiers into the program's key codes, and single typed
 * characters into their ASCII codes. Presses are checked in a fixed order: function keys,
 * print-screen, the navigation table, a few named keys, letters, then Alt and Ctrl combinations.
 * The first match wins, and 0 means the press gives no code.
 */
#include "ui/SdlKeyMap.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

namespace tavrel {
namespace {

// Alt+letter codes, by letter.
KeyCode altLetter(char letter) {
    // Each keyboard row counts up from its own first code. Alt+E is row 0, place 2, so it gives
    // 216 + 2 = 218; Alt+A gives 230.
    constexpr std::string_view ROWS[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr KeyCode FIRST[3] = {216, 230, 244};
    for (int row = 0; row < 3; ++row) {
        std::size_t at = ROWS[row].find(letter);
        if (at != std::string_view::npos) return static_cast<KeyCode>(FIRST[row] + at);
    }
    return 0;
}

struct NavigationKey {
    SDL_Keycode key;
    KeyCode plain;
    KeyCode withCtrl;
};

constexpr NavigationKey NAVIGATION[] = {
    {SDLK_HOME, 140, 188},  {SDLK_UP, 141, 141},     {SDLK_PAGEUP, 142, 201}, {SDLK_LEFT, 144, 184},
    {SDLK_RIGHT, 146, 185}, {SDLK_END, 148, 186},    {SDLK_DOWN, 149, 149},   {SDLK_PAGEDOWN, 150, 187},
    {SDLK_INSERT, 151, 151}, {SDLK_DELETE, 152, 152},
};

}  // namespace

KeyCode sdlKeyCode(int32_t sdlKey, uint16_t sdlModifiers) {
    const bool shift = sdlModifiers & KMOD_SHIFT;
    const bool ctrl = sdlModifiers & KMOD_CTRL;
    const bool alt = sdlModifiers & KMOD_ALT;
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F10) {
        int n = sdlKey - SDLK_F1;
        // Alt beats Ctrl, which beats Shift: Shift+F3 gives 153 + 2 = 155, and Ctrl+Alt+F3 gives
        // 173 + 2 = 175.
        return static_cast<KeyCode>((alt ? 173 : ctrl ? 163 : shift ? 153 : 128) + n);
    }
    if (sdlKey == SDLK_PRINTSCREEN || sdlKey == SDLK_F12) return 183;
    // Ctrl picks the second code. Up, Down, Insert and Delete give the same code either way.
    for (const NavigationKey& k : NAVIGATION)
        if (k.key == sdlKey) return ctrl ? k.withCtrl : k.plain;
    switch (sdlKey) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_ESCAPE: return 27;
        case SDLK_BACKSPACE: return ctrl ? 127 : 8;
        case SDLK_TAB: return shift ? 215 : 9;
        default: break;
    }
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
        char letter = static_cast<char>(sdlKey);
        if (alt) return altLetter(letter);
        // Ctrl+C gives 3. Plain and shifted letters give 0 here, because sdlTextKeyCode delivers
        // them from the typed text.
        if (ctrl) return static_cast<KeyCode>(letter - 'a' + 1);
        return 0;
    }
    if (alt) {
        // Alt+1 to Alt+9 give 189 to 197, and Alt with 0, minus and equals follow at 198 to 200.
        if (sdlKey >= SDLK_1 && sdlKey <= SDLK_9) return static_cast<KeyCode>(189 + (sdlKey - SDLK_1));
        if (sdlKey == SDLK_0) return 198;
        if (sdlKey == SDLK_MINUS) return 199;
        if (sdlKey == SDLK_EQUALS) return 200;
    }
    if (ctrl) {
        switch (sdlKey) {
            case SDLK_LEFTBRACKET: return 27;
            case SDLK_BACKSLASH: return 28;
            case SDLK_RIGHTBRACKET: return 29;
            case SDLK_6: return 30;
            case SDLK_MINUS: return 31;
            case SDLK_2: return 203;
            default: break;
        }
    }
    return 0;
}

KeyCode sdlTextKeyCode(const char* text) {
    // Only a single printable ASCII byte counts, so longer UTF-8 text gives 0.
    if (text == nullptr || std::strlen(text) != 1) return 0;
    char c = text[0];
    return c >= ' ' && c <= '~' ? static_cast<KeyCode>(c) : 0;
}

}  // namespace tavrel
