#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/Keyboard.h"

namespace tavrel {

// A key name of key files and the key code it types.
struct KeyName {
    std::string_view name;
    KeyCode code;
};

inline constexpr int KEY_NAME_COUNT = 121;

// The key names in their fixed order (the position is the name's index).
const std::array<KeyName, KEY_NAME_COUNT>& keyNames();

// Index of the key name that equals name without regard to case.
std::optional<int> findKeyName(std::string_view name);

// What a key-file item is; the first six are the commands, in this order.
enum class KeyItemKind : int16_t {
    KeyDelay = 0,
    CheckDelay = 1,
    Wait = 2,
    Pause = 3,
    Loop = 4,
    Repeat = 5,
    EndOfFile = 6,
    Keystroke = 7,
    Keystring = 8,
};

inline constexpr int KEY_COMMAND_COUNT = 6;

// "%KEY_DELAY", "%CHK_DELAY", "%WAIT", "%PAUSE", "%LOOP", "%REPEAT".
const std::array<std::string_view, KEY_COMMAND_COUNT>& keyCommandNames();

// The command that equals name without regard to case.
std::optional<KeyItemKind> findKeyCommand(std::string_view name);

}  // namespace tavrel
