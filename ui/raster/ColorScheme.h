#pragma once

#include <array>
#include <cstdint>

namespace tavrel {

// The colour settings every screen draws with; the settings file may
// override single entries after a scheme has been applied.
struct ColorScheme {
    int16_t MENU_TEXT_COLOR = 1;
    int16_t MENU_COLOR = 3;
    int16_t HIGHLIGHT_TEXT_COLOR = 4;
    int16_t HIGHLIGHT_COLOR = 2;
    // 0: frame of display windows, 1..4: further display colours, 5: their text.
    std::array<int16_t, 6> displayColors{2, 3, 3, 4, 2, 15};
    // Colour of the n-th variable column or curve.
    std::array<int16_t, 16> variableColors{14, 13, 12, 11, 10, 9, 6, 5, 4, 3, 2, 1, 15, 7, 8, 0};

    // The whole table for the colour (false) or the monochrome (true) scheme.
    static ColorScheme forScheme(bool monochrome);
};

}  // namespace tavrel
