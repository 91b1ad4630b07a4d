/*
 * Maps graphics numbers to display names. Colour and line-style numbers index the header's tables
 * and give "" outside them; a line style also gives its 16-bit pattern, or 0xFFFF outside the
 * table. Adapter classes go through a local table and video mode numbers through a switch, both
 * giving "UNKNOWN" for numbers they do not list.
 */
#include "ui/raster/GraphicsNames.h"

namespace tavrel {

std::string_view colorName(int color) {
    // The bound stops at 16, before the table's trailing empty entry, so every out-of-range number
    // takes the same "" fallback.
    return color >= 0 && color < 16 ? COLOR_NAMES[static_cast<std::size_t>(color)] : "";
}

std::string_view lineStyleName(int style) {
    return style >= 0 && style < 11 ? LINE_STYLE_NAMES[static_cast<std::size_t>(style)] : "";
}

uint16_t lineStylePattern(int style) {
    return style >= 0 && style < 11 ? LINE_STYLE_PATTERNS[static_cast<std::size_t>(style)] : 0xFFFF;
}

std::string_view adapterName(int adapterClass) {
    static constexpr std::array<std::string_view, 8> NAMES = {"CGA",  "EGA",      "VGA",    "HERC",
                                                               "MONO", "EGA MONO", "COMPAQ", "UNKNOWN"};
    return adapterClass >= 0 && adapterClass < 8 ? NAMES[static_cast<std::size_t>(adapterClass)] : "UNKNOWN";
}

std::string_view videoModeName(int mode) {
    switch (mode) {
        // Paired mode numbers share one name; 8 to 12, negatives and numbers above 19 fall to
        // "UNKNOWN".
        case 0: case 1: return "Text 40";
        case 2: case 3: return "Text 80";
        case 4: case 5: return "4 Color Graphic 320x200";
        case 6: return "Mono Graphic 640x200";
        case 7: return "Mono Text 80";
        case 13: return "16 Color Graphic 320x200";
        case 14: return "16 Color Graphic 640x200";
        case 15: return "4 Color Graphic 640x400";
        case 16: return "16 Color Graphic 640x350";
        case 17: return "2 Color Graphic 640x480";
        case 18: return "16 Color Graphic 640x480";
        case 19: return "256 Color Graphic 320x200";
        default: return "UNKNOWN";
    }
}

}  // namespace tavrel
