#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace tavrel {

// An 8x8 bitmap font for the 256 byte codes, read from a console font file
// (PSF version 1 or 2, plain or gzip-compressed). Byte codes are Latin-1;
// a code the font has no glyph for shows as '?'.
class BitmapFont {
public:
    static constexpr int SIZE = 8;
    using Glyph = std::array<uint8_t, SIZE>;  // rows top to bottom, bit 7 the leftmost pixel

    // Null when the file cannot be read or is not an 8x8 PSF font; the reason is in error.
    static std::unique_ptr<BitmapFont> load(const std::filesystem::path& file, std::string& error);
    // From the uncompressed bytes of a PSF file.
    static std::unique_ptr<BitmapFont> parse(std::span<const uint8_t> bytes, std::string& error);

    const Glyph& glyph(uint8_t code) const { return glyphs_[code]; }

private:
    std::array<Glyph, 256> glyphs_{};
};

}  // namespace tavrel
