#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tavrel {

// Colour names by colour number; the table ends with an empty name.
inline constexpr std::array<std::string_view, 17> COLOR_NAMES = {
    "BLACK", "BLUE", "GREEN", "CYAN", "RED", "MAGENTA", "BROWN", "LIGHTGRAY", "DARKGRAY",
    "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN", "LIGHTRED", "LIGHTMAGENTA", "YELLOW", "WHITE", ""};

// Line style names and their 16-bit patterns; the name table ends with an empty name.
inline constexpr std::array<std::string_view, 12> LINE_STYLE_NAMES = {
    "SOLID", "DOT", "CENTER", "DASH", "DASHDOT", "SMALLDOT", "SMALLDASH", "DENSEDASH",
    "LARGEDASH", "DASHDOTDOT", "DASHDASHDOT", ""};
inline constexpr std::array<uint16_t, 11> LINE_STYLE_PATTERNS = {
    0xFFFF, 0xCCCC, 0xFC78, 0xF8F8, 0xFF18, 0xAAAA, 0xC0C0, 0xFEFE, 0xFF00, 0xFCCC, 0xF9F2};

// Table lookups; an index outside a table gives "" (names) or 0xFFFF (patterns).
std::string_view colorName(int color);
std::string_view lineStyleName(int style);
uint16_t lineStylePattern(int style);
// "CGA", "EGA", "VGA", "HERC", "MONO", "EGA MONO", "COMPAQ", "UNKNOWN".
std::string_view adapterName(int adapterClass);
// The name of a video mode number, "UNKNOWN" for any other.
std::string_view videoModeName(int mode);

}  // namespace tavrel
