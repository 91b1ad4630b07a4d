#include <gtest/gtest.h>

#include "ui/backends/BrowserKeyMap.h"

namespace tavrel {
namespace {

// Modifiers of a case: A Alt, C Ctrl, S Shift.
BrowserKeyEvent event(const char* key, const char* code, const char* modifiers) {
    const std::string_view held(modifiers);
    return {key, code, held.find('A') != std::string_view::npos, held.find('C') != std::string_view::npos,
            held.find('S') != std::string_view::npos};
}

// Expected codes are the program's key code table's numbers, written out.
TEST(BrowserKeyMapTest, KeyEventsGiveTheProgramsKeyCodes) {
    struct Case {
        const char* key;
        const char* code;
        const char* modifiers;
        int expected;
    };
    static constexpr Case CASES[] = {
        // Characters as typed, the layout's shift included.
        {"a", "KeyA", "", 'a'},
        {"R", "KeyR", "S", 'R'},
        {"0", "Digit0", "", '0'},
        {" ", "Space", "", ' '},
        {"~", "Backquote", "S", '~'},
        {"é", "Quote", "", 0},  // outside printable ASCII
        // Function keys, plain and with each modifier; F11 stays the browser's.
        {"F1", "F1", "", 128},
        {"F4", "F4", "", 131},
        {"F10", "F10", "", 137},
        {"F1", "F1", "S", 153},
        {"F10", "F10", "S", 162},
        {"F3", "F3", "C", 165},
        {"F2", "F2", "A", 174},
        {"F2", "F2", "AC", 174},  // Alt wins, as on the desktop
        {"F11", "F11", "", 0},
        {"F12", "F12", "", 183},  // the screenshot key
        {"PrintScreen", "PrintScreen", "", 183},
        // Editing and cursor keys.
        {"Enter", "Enter", "", 13},
        {"Enter", "NumpadEnter", "", 13},
        {"Escape", "Escape", "", 27},
        {"Backspace", "Backspace", "", 8},
        {"Backspace", "Backspace", "C", 127},
        {"Tab", "Tab", "", 9},
        {"Tab", "Tab", "S", 215},
        {"ArrowUp", "ArrowUp", "", 141},
        {"ArrowDown", "ArrowDown", "C", 149},
        {"ArrowLeft", "ArrowLeft", "C", 184},
        {"Home", "Home", "", 140},
        {"Home", "Home", "C", 188},
        {"PageDown", "PageDown", "", 150},
        {"PageUp", "PageUp", "C", 201},
        {"Delete", "Delete", "", 152},
        // Alt goes by the physical key: the layout may turn Alt-Q into another character.
        {"q", "KeyQ", "A", 216},
        {"œ", "KeyQ", "A", 216},
        {"m", "KeyM", "A", 250},
        {"a", "KeyA", "A", 230},
        {"1", "Digit1", "A", 189},
        {"0", "Digit0", "A", 198},
        {"-", "Minus", "A", 199},
        {"=", "Equal", "A", 200},
        // Ctrl letters are the control characters; a few punctuation keys have codes too.
        {"a", "KeyA", "C", 1},
        {"p", "KeyP", "C", 16},
        {"Z", "KeyZ", "CS", 26},
        {"[", "BracketLeft", "C", 27},
        {"\\", "Backslash", "C", 28},
        {"]", "BracketRight", "C", 29},
        {"6", "Digit6", "C", 30},
        {"-", "Minus", "C", 31},
        {"2", "Digit2", "C", 203},
        {"5", "Digit5", "C", 0},
        // AltGr arrives as Ctrl and Alt and types its character.
        {"@", "KeyQ", "AC", '@'},
        {"{", "Digit7", "AC", '{'},
        // Modifier keys alone and keys the program has no code for.
        {"Shift", "ShiftLeft", "S", 0},
        {"Control", "ControlLeft", "C", 0},
        {"Alt", "AltLeft", "A", 0},
        {"CapsLock", "CapsLock", "", 0},
        {"Unidentified", "", "", 0},
        {"", "", "", 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(::testing::Message() << "key \"" << c.key << "\" code " << c.code << " modifiers " << c.modifiers);
        EXPECT_EQ(browserKeyCode(event(c.key, c.code, c.modifiers)), c.expected);
    }
}

}  // namespace
}  // namespace tavrel
