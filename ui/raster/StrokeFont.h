#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// A stroked font read from a Hershey .jhf file: one glyph per line for the
// codes 32 to 127, each a horizontal extent and pen strokes in font units
// (y grows downward). Codes without a glyph draw as '?'.
class StrokeFont {
public:
    struct Segment {
        int8_t x1, y1, x2, y2;
    };
    struct Glyph {
        int8_t left = 0;   // extent: the glyph advances by right - left
        int8_t right = 0;
        std::vector<Segment> segments;
    };

    static constexpr int FIRST_CODE = 32;
    static constexpr int GLYPH_COUNT = 96;

    // Null when the file cannot be read or holds no glyph; the reason is in error.
    static std::unique_ptr<StrokeFont> load(const std::filesystem::path& file, std::string& error);
    static std::unique_ptr<StrokeFont> parse(std::string_view text, std::string& error);

    const Glyph& glyph(uint8_t code) const;
    // Rows of the top of the capitals and of the baseline, from the letter H.
    int capTop() const { return capTop_; }
    int baseline() const { return baseline_; }
    int capHeight() const { return baseline_ - capTop_; }

private:
    std::array<Glyph, GLYPH_COUNT> glyphs_{};
    std::array<bool, GLYPH_COUNT> present_{};
    int capTop_ = -12;
    int baseline_ = 9;
};

}  // namespace tavrel
