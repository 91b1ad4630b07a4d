#pragma once

#include "core/Keyboard.h"

// Named key codes. An ordinary key is its character code; an extended key
// (the keyboard gives 0, then a scan code) is its scan code + 69 when the
// scan code is above 58, and its scan code + 200 otherwise.
namespace tavrel {

// Control characters.
inline constexpr KeyCode KEY_CTRL_A = 1;  // KEY_CTRL_A + n is Ctrl and the n-th letter after A
inline constexpr KeyCode KEY_CTRL_Z = 26;
inline constexpr KeyCode KEY_BACKSPACE = 8;
inline constexpr KeyCode KEY_TAB = 9;
inline constexpr KeyCode KEY_FORMFEED = 12;
inline constexpr KeyCode KEY_ENTER = 13;
inline constexpr KeyCode KEY_ESC = 27;
inline constexpr KeyCode KEY_CTRL_BSLASH = 28;
inline constexpr KeyCode KEY_CTRL_RBRACKET = 29;
inline constexpr KeyCode KEY_CTRL_CARET = 30;
inline constexpr KeyCode KEY_CTRL_MINUS = 31;
inline constexpr KeyCode KEY_CTRL_BACKSPACE = 127;

// Function keys: KEY_F1 + n is F(n+1), up to F10.
inline constexpr KeyCode KEY_F1 = 128;
inline constexpr KeyCode KEY_F2 = 129;
inline constexpr KeyCode KEY_F3 = 130;
inline constexpr KeyCode KEY_F4 = 131;
inline constexpr KeyCode KEY_F5 = 132;
inline constexpr KeyCode KEY_F6 = 133;
inline constexpr KeyCode KEY_F7 = 134;
inline constexpr KeyCode KEY_F8 = 135;
inline constexpr KeyCode KEY_F9 = 136;
inline constexpr KeyCode KEY_F10 = 137;
inline constexpr KeyCode KEY_SHIFT_F1 = 153;  // to Shift-F10 = 162
inline constexpr KeyCode KEY_CTRL_F1 = 163;   // to Ctrl-F10 = 172
inline constexpr KeyCode KEY_ALT_F1 = 173;    // to Alt-F10 = 182

// Cursor and editing keys.
inline constexpr KeyCode KEY_HOME = 140;
inline constexpr KeyCode KEY_UP = 141;
inline constexpr KeyCode KEY_PGUP = 142;
inline constexpr KeyCode KEY_LEFT = 144;
inline constexpr KeyCode KEY_RIGHT = 146;
inline constexpr KeyCode KEY_END = 148;
inline constexpr KeyCode KEY_DOWN = 149;
inline constexpr KeyCode KEY_PGDN = 150;
inline constexpr KeyCode KEY_INSERT = 151;
inline constexpr KeyCode KEY_DELETE = 152;

// Ctrl and Shift with extended keys.
inline constexpr KeyCode KEY_CTRL_PRTSC = 183;
inline constexpr KeyCode KEY_CTRL_LEFT = 184;
inline constexpr KeyCode KEY_CTRL_RIGHT = 185;
inline constexpr KeyCode KEY_CTRL_END = 186;
inline constexpr KeyCode KEY_CTRL_PGDN = 187;
inline constexpr KeyCode KEY_CTRL_HOME = 188;
inline constexpr KeyCode KEY_ALT_1 = 189;  // to Alt-9 = 197
inline constexpr KeyCode KEY_ALT_0 = 198;
inline constexpr KeyCode KEY_ALT_MINUS = 199;
inline constexpr KeyCode KEY_ALT_EQUAL = 200;
inline constexpr KeyCode KEY_CTRL_PGUP = 201;
inline constexpr KeyCode KEY_CTRL_AT = 203;
inline constexpr KeyCode KEY_SHIFT_TAB = 215;

// Alt and a letter, in keyboard-row order.
inline constexpr KeyCode KEY_ALT_Q = 216;
inline constexpr KeyCode KEY_ALT_W = 217;
inline constexpr KeyCode KEY_ALT_E = 218;
inline constexpr KeyCode KEY_ALT_R = 219;
inline constexpr KeyCode KEY_ALT_T = 220;
inline constexpr KeyCode KEY_ALT_Y = 221;
inline constexpr KeyCode KEY_ALT_U = 222;
inline constexpr KeyCode KEY_ALT_I = 223;
inline constexpr KeyCode KEY_ALT_O = 224;
inline constexpr KeyCode KEY_ALT_P = 225;
inline constexpr KeyCode KEY_ALT_A = 230;
inline constexpr KeyCode KEY_ALT_S = 231;
inline constexpr KeyCode KEY_ALT_D = 232;
inline constexpr KeyCode KEY_ALT_F = 233;
inline constexpr KeyCode KEY_ALT_G = 234;
inline constexpr KeyCode KEY_ALT_H = 235;
inline constexpr KeyCode KEY_ALT_J = 236;
inline constexpr KeyCode KEY_ALT_K = 237;
inline constexpr KeyCode KEY_ALT_L = 238;
inline constexpr KeyCode KEY_ALT_Z = 244;
inline constexpr KeyCode KEY_ALT_X = 245;
inline constexpr KeyCode KEY_ALT_C = 246;
inline constexpr KeyCode KEY_ALT_V = 247;
inline constexpr KeyCode KEY_ALT_B = 248;
inline constexpr KeyCode KEY_ALT_N = 249;
inline constexpr KeyCode KEY_ALT_M = 250;

}  // namespace tavrel
