#pragma once

#include "core/KeyCodes.h"

namespace tavrel {

// Alt and a lower-case letter (the codes run along the keyboard's rows); 0
// for any other character.
constexpr KeyCode altLetterKey(char letter) {
    constexpr const char* ROWS[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr KeyCode FIRST[3] = {KEY_ALT_Q, KEY_ALT_A, KEY_ALT_Z};
    for (int row = 0; row < 3; ++row) {
        for (int at = 0; ROWS[row][at] != '\0'; ++at) {
            if (ROWS[row][at] == letter) return static_cast<KeyCode>(FIRST[row] + at);
        }
    }
    return 0;
}

}  // namespace tavrel
