#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tavrel {

// A PNG encoder for builds without libpng: an image of colour numbers
// (0..15, rows top to bottom) as a 4-bit palette PNG in the 16 EGA/VGA
// colours, its pixel data in uncompressed (stored) deflate blocks. Colour
// numbers above 15 are masked. Empty for an empty image.
std::vector<uint8_t> encodeStoredPalettePng(const uint8_t* pixels, int width, int height);

// The checksums the format needs: CRC-32 of a chunk, Adler-32 of the zlib stream.
uint32_t pngCrc32(std::span<const uint8_t> bytes, uint32_t crc = 0);
uint32_t adler32(std::span<const uint8_t> bytes);

}  // namespace tavrel
