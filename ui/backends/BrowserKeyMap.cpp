/*
 * Maps a browser keydown event to the program's key code. It checks function keys first, then
 * named keys from a table, then Tab, then Alt and Ctrl combinations by physical key, and finally
 * single printable characters. The first match wins, and 0 means the event gives no code.
 */
#include "ui/backends/BrowserKeyMap.h"

#include "core/AltLetterKey.h"
#include "core/KeyCodes.h"

namespace tavrel {
namespace {

struct NamedKey {
    std::string_view name;
    KeyCode plain;
    KeyCode withCtrl;
};

// Each named key gives its second code when Ctrl is held; F12 and PrintScreen share one code.
constexpr NamedKey NAMED[] = {
    {"Home", KEY_HOME, KEY_CTRL_HOME},       {"ArrowUp", KEY_UP, KEY_UP},
    {"PageUp", KEY_PGUP, KEY_CTRL_PGUP},     {"ArrowLeft", KEY_LEFT, KEY_CTRL_LEFT},
    {"ArrowRight", KEY_RIGHT, KEY_CTRL_RIGHT}, {"End", KEY_END, KEY_CTRL_END},
    {"ArrowDown", KEY_DOWN, KEY_DOWN},       {"PageDown", KEY_PGDN, KEY_CTRL_PGDN},
    {"Insert", KEY_INSERT, KEY_INSERT},      {"Delete", KEY_DELETE, KEY_DELETE},
    {"Enter", KEY_ENTER, KEY_ENTER},         {"Escape", KEY_ESC, KEY_ESC},
    {"Backspace", KEY_BACKSPACE, KEY_CTRL_BACKSPACE},
    {"F12", KEY_CTRL_PRTSC, KEY_CTRL_PRTSC}, {"PrintScreen", KEY_CTRL_PRTSC, KEY_CTRL_PRTSC},
};

// "F1" to "F10": 0 to 9; -1 for any other key.
int functionKeyIndex(std::string_view key) {
    // Only two or three characters pass this test, so "F12" is parsed and then rejected below as
    // above 10, while "F" or "F100" stop here.
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return -1;
    int number = 0;
    for (char digit : key.substr(1)) {
        if (digit < '0' || digit > '9') return -1;
        number = number * 10 + (digit - '0');
    }
    return number >= 1 && number <= 10 ? number - 1 : -1;
}

// The letter of "KeyA".."KeyZ", lower case; 0 for any other code.
char codeLetter(std::string_view code) {
    // "KeyQ" gives 'q'; "Key", "Keyq" or "KeyQQ" give 0.
    if (code.size() != 4 || code.substr(0, 3) != "Key" || code[3] < 'A' || code[3] > 'Z') return 0;
    return static_cast<char>(code[3] - 'A' + 'a');
}

KeyCode altCode(std::string_view code) {
    if (const char letter = codeLetter(code)) return altLetterKey(letter);
    // 0 has its own code, while 1 to 9 count up from KEY_ALT_1, so Digit3 gives KEY_ALT_1 + 2.
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? KEY_ALT_0 : static_cast<KeyCode>(KEY_ALT_1 + (code[5] - '1'));
    if (code == "Minus") return KEY_ALT_MINUS;
    if (code == "Equal") return KEY_ALT_EQUAL;
    return 0;
}

KeyCode ctrlCode(std::string_view code) {
    if (const char letter = codeLetter(code)) return static_cast<KeyCode>(KEY_CTRL_A + (letter - 'a'));
    // Ctrl+[ gives the same code as Escape.
    if (code == "BracketLeft") return KEY_ESC;
    if (code == "Backslash") return KEY_CTRL_BSLASH;
    if (code == "BracketRight") return KEY_CTRL_RBRACKET;
    if (code == "Digit6") return KEY_CTRL_CARET;
    if (code == "Minus") return KEY_CTRL_MINUS;
    if (code == "Digit2") return KEY_CTRL_AT;
    return 0;
}

}  // namespace

KeyCode browserKeyCode(const BrowserKeyEvent& event) {
    if (const int n = functionKeyIndex(event.key); n >= 0) {
        // Alt beats Ctrl, which beats Shift, as in the SDL mapping.
        const KeyCode first = event.alt ? KEY_ALT_F1 : event.ctrl ? KEY_CTRL_F1 : event.shift ? KEY_SHIFT_F1 : KEY_F1;
        return static_cast<KeyCode>(first + n);
    }
    for (const NamedKey& named : NAMED)
        if (named.name == event.key) return event.ctrl ? named.withCtrl : named.plain;
    if (event.key == "Tab") return event.shift ? KEY_SHIFT_TAB : KEY_TAB;
    // AltGr arrives as Ctrl and Alt together and types a character.
    const bool altGr = event.alt && event.ctrl;
    // These go by physical key only when exactly one of Alt and Ctrl is held; with both, the key
    // falls through to the character test below.
    if (event.alt && !altGr) return altCode(event.code);
    if (event.ctrl && !altGr) return ctrlCode(event.code);
    // Anything other than one printable ASCII byte gives 0.
    if (event.key.size() == 1 && event.key[0] >= ' ' && event.key[0] <= '~') return static_cast<KeyCode>(event.key[0]);
    return 0;
}

}  // namespace tavrel
