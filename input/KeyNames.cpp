/*
 * Holds the fixed table of key-file key names with the key code each one types, and the table of
 * the six command names, and looks a name up in either table without regard to case. Callers rely
 * on positions: findKeyName returns an index into keyNames(), and findKeyCommand turns its index
 * straight into a KeyItemKind, so the command table must keep the order of the enum's first six
 * values. Both lookups scan their table in order and return the first match.
 */
#include "input/KeyNames.h"

#include <algorithm>
#include <cctype>

#include "core/KeyCodes.h"

namespace tavrel {

namespace {

// More entries than KEY_NAME_COUNT will not compile, while fewer leave default entries at the end.
// The numbered keys are written as offsets from the first key, so "%F3" types KEY_F1 + 2. None of
// these names equals a command name, and KeyFilePlayer::readItem tries the commands first.
constexpr std::array<KeyName, KEY_NAME_COUNT> KEY_NAMES = {{
    {"%UP", KEY_UP},
    {"%DOWN", KEY_DOWN},
    {"%RIGHT", KEY_RIGHT},
    {"%LEFT", KEY_LEFT},
    {"%PGUP", KEY_PGUP},
    {"%PGDOWN", KEY_PGDN},
    {"%HOME", KEY_HOME},
    {"%END", KEY_END},
    {"%F1", KEY_F1},
    {"%F2", KEY_F1 + 1},
    {"%F3", KEY_F1 + 2},
    {"%F4", KEY_F1 + 3},
    {"%F5", KEY_F1 + 4},
    {"%F6", KEY_F1 + 5},
    {"%F7", KEY_F1 + 6},
    {"%F8", KEY_F1 + 7},
    {"%F9", KEY_F1 + 8},
    {"%F10", KEY_F1 + 9},
    {"%SHIFTF1", KEY_SHIFT_F1},
    {"%SHIFTF2", KEY_SHIFT_F1 + 1},
    {"%SHIFTF3", KEY_SHIFT_F1 + 2},
    {"%SHIFTF4", KEY_SHIFT_F1 + 3},
    {"%SHIFTF5", KEY_SHIFT_F1 + 4},
    {"%SHIFTF6", KEY_SHIFT_F1 + 5},
    {"%SHIFTF7", KEY_SHIFT_F1 + 6},
    {"%SHIFTF8", KEY_SHIFT_F1 + 7},
    {"%SHIFTF9", KEY_SHIFT_F1 + 8},
    {"%SHIFTF10", KEY_SHIFT_F1 + 9},
    {"%CTRLF1", KEY_CTRL_F1},
    {"%CTRLF2", KEY_CTRL_F1 + 1},
    {"%CTRLF3", KEY_CTRL_F1 + 2},
    {"%CTRLF4", KEY_CTRL_F1 + 3},
    {"%CTRLF5", KEY_CTRL_F1 + 4},
    {"%CTRLF6", KEY_CTRL_F1 + 5},
    {"%CTRLF7", KEY_CTRL_F1 + 6},
    {"%CTRLF8", KEY_CTRL_F1 + 7},
    {"%CTRLF9", KEY_CTRL_F1 + 8},
    {"%CTRLF10", KEY_CTRL_F1 + 9},
    {"%ALTF1", KEY_ALT_F1},
    {"%ALTF2", KEY_ALT_F1 + 1},
    {"%ALTF3", KEY_ALT_F1 + 2},
    {"%ALTF4", KEY_ALT_F1 + 3},
    {"%ALTF5", KEY_ALT_F1 + 4},
    {"%ALTF6", KEY_ALT_F1 + 5},
    {"%ALTF7", KEY_ALT_F1 + 6},
    {"%ALTF8", KEY_ALT_F1 + 7},
    {"%ALTF9", KEY_ALT_F1 + 8},
    {"%ALTF10", KEY_ALT_F1 + 9},
    {"%CTRLPRTSC", KEY_CTRL_PRTSC},
    {"%CTRLLEFT", KEY_CTRL_LEFT},
    {"%CTRLRIGHT", KEY_CTRL_RIGHT},
    {"%CTRLEND", KEY_CTRL_END},
    {"%CTRLPGDN", KEY_CTRL_PGDN},
    {"%CTRLHOME", KEY_CTRL_HOME},
    {"%ALTMINUS", KEY_ALT_MINUS},
    {"%ALTEQUAL", KEY_ALT_EQUAL},
    {"%CTRLPGUP", KEY_CTRL_PGUP},
    {"%CTRLAT", KEY_CTRL_AT},
    {"%SHIFTTAB", KEY_SHIFT_TAB},
    {"%ALTQ", KEY_ALT_Q},
    {"%ALTW", KEY_ALT_W},
    {"%ALTE", KEY_ALT_E},
    {"%ALTR", KEY_ALT_R},
    {"%ALTT", KEY_ALT_T},
    {"%ALTY", KEY_ALT_Y},
    {"%ALTU", KEY_ALT_U},
    {"%ALTI", KEY_ALT_I},
    {"%ALTO", KEY_ALT_O},
    {"%ALTP", KEY_ALT_P},
    {"%ALTA", KEY_ALT_A},
    {"%ALTS", KEY_ALT_S},
    {"%ALTD", KEY_ALT_D},
    {"%ALTF", KEY_ALT_F},
    {"%ALTG", KEY_ALT_G},
    {"%ALTH", KEY_ALT_H},
    {"%ALTJ", KEY_ALT_J},
    {"%ALTK", KEY_ALT_K},
    {"%ALTL", KEY_ALT_L},
    {"%ALTZ", KEY_ALT_Z},
    {"%ALTX", KEY_ALT_X},
    {"%ALTC", KEY_ALT_C},
    {"%ALTV", KEY_ALT_V},
    {"%ALTB", KEY_ALT_B},
    {"%ALTN", KEY_ALT_N},
    {"%ALTM", KEY_ALT_M},
    {"%CTRLA", KEY_CTRL_A},
    {"%CTRLB", KEY_CTRL_A + 1},
    {"%CTRLC", KEY_CTRL_A + 2},
    {"%CTRLD", KEY_CTRL_A + 3},
    {"%CTRLE", KEY_CTRL_A + 4},
    {"%CTRLF", KEY_CTRL_A + 5},
    {"%CTRLG", KEY_CTRL_A + 6},
    {"%CTRLH", KEY_CTRL_A + 7},
    {"%CTRLI", KEY_CTRL_A + 8},
    {"%CTRLJ", KEY_CTRL_A + 9},
    {"%CTRLK", KEY_CTRL_A + 10},
    {"%CTRLL", KEY_CTRL_A + 11},
    {"%CTRLM", KEY_CTRL_A + 12},
    {"%CTRLN", KEY_CTRL_A + 13},
    {"%CTRLO", KEY_CTRL_A + 14},
    {"%CTRLP", KEY_CTRL_A + 15},
    {"%CTRLQ", KEY_CTRL_A + 16},
    {"%CTRLR", KEY_CTRL_A + 17},
    {"%CTRLS", KEY_CTRL_A + 18},
    {"%CTRLT", KEY_CTRL_A + 19},
    {"%CTRLU", KEY_CTRL_A + 20},
    {"%CTRLV", KEY_CTRL_A + 21},
    {"%CTRLW", KEY_CTRL_A + 22},
    {"%CTRLX", KEY_CTRL_A + 23},
    {"%CTRLY", KEY_CTRL_A + 24},
    {"%CTRLZ", KEY_CTRL_Z},
    {"%BACKSPACE", KEY_BACKSPACE},
    {"%TAB", KEY_TAB},
    {"%FORMFEED", KEY_FORMFEED},
    {"%ENTER", KEY_ENTER},
    {"%ESC", KEY_ESC},
    {"%CTRLBSLASH", KEY_CTRL_BSLASH},
    {"%CTRLRBRACKET", KEY_CTRL_RBRACKET},
    {"%CTRLCARET", KEY_CTRL_CARET},
    {"%CTRLMINUS", KEY_CTRL_MINUS},
    {"%CTRLBACKSPACE", KEY_CTRL_BACKSPACE},
}};

// The order matters: findKeyCommand casts the index, and KeyFilePlayer::statusText indexes this
// table by its item kind. For example, "%WAIT" is at index 2, which is KeyItemKind::Wait.
constexpr std::array<std::string_view, KEY_COMMAND_COUNT> KEY_COMMAND_NAMES = {
    "%KEY_DELAY", "%CHK_DELAY", "%WAIT", "%PAUSE", "%LOOP", "%REPEAT",
};

// The sizes are compared first, so std::equal never reads past the end of b. Each char is cast to
// unsigned char because std::toupper is undefined for negative values.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

const std::array<KeyName, KEY_NAME_COUNT>& keyNames() { return KEY_NAMES; }

// For example, "%f3" matches "%F3" at index 10, whose code is KEY_F1 + 2. The index also serves as
// KeyFilePlayer's keyIndex_ for its status text.
std::optional<int> findKeyName(std::string_view name) {
    for (int index = 0; index < KEY_NAME_COUNT; ++index) {
        if (equalIgnoringCase(KEY_NAMES[index].name, name)) return index;
    }
    return std::nullopt;
}

const std::array<std::string_view, KEY_COMMAND_COUNT>& keyCommandNames() {
    return KEY_COMMAND_NAMES;
}

// For example, "%pause" matches index 3 and yields KeyItemKind::Pause. Any name outside the six
// gives nullopt.
std::optional<KeyItemKind> findKeyCommand(std::string_view name) {
    for (int index = 0; index < KEY_COMMAND_COUNT; ++index) {
        if (equalIgnoringCase(KEY_COMMAND_NAMES[index], name)) {
            return static_cast<KeyItemKind>(index);
        }
    }
    return std::nullopt;
}

}  // namespace tavrel
