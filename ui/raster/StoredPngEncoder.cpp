/*
 * Builds a PNG with no compression. packedRows puts each row behind filter byte 0 at two pixels a
 * byte, storedZlib wraps that in stored deflate blocks and an Adler-32 trailer, and
 * encodeStoredPalettePng frames the result with IHDR, PLTE, IDAT and IEND chunks. putChunk writes
 * each chunk's length, type and data, then a pngCrc32 over type and data.
 */
#include "ui/raster/StoredPngEncoder.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ui/raster/Framebuffer.h"

namespace tavrel {
namespace {

// A stored block's length field is 16 bits, so one block holds at most 65535 bytes.
constexpr std::size_t MAX_STORED_BLOCK = 65535;

// Built at compile time, one entry per byte value, for the CRC that PNG chunks carry.
constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> CRC_TABLE = makeCrcTable();

void putBe32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(std::vector<uint8_t>& out, std::string_view type, std::span<const uint8_t> data) {
    putBe32(out, static_cast<uint32_t>(data.size()));
    // The CRC covers type and data but not the length, so it starts here.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    putBe32(out, pngCrc32(std::span<const uint8_t>(out).subspan(typeAt)));
}

// Each row a filter byte (0: none) and two pixels a byte, the left one high.
std::vector<uint8_t> packedRows(const uint8_t* pixels, int width, int height) {
    // Rounded up: width 3 needs 2 bytes, the last low half 0.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 1) / 2;
    std::vector<uint8_t> rows;
    rows.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<std::size_t>(y) * width;
        rows.push_back(0);
        for (int x = 0; x < width; x += 2) {
            const uint8_t right = x + 1 < width ? row[x + 1] & 15 : 0;
            rows.push_back(static_cast<uint8_t>((row[x] & 15) << 4 | right));
        }
    }
    return rows;
}

// A zlib stream of stored deflate blocks.
std::vector<uint8_t> storedZlib(std::span<const uint8_t> data) {
    std::vector<uint8_t> out{0x78, 0x01};
    std::size_t at = 0;
    // A do-while, so empty data still gives one final block of length 0.
    do {
        const std::size_t length = std::min(MAX_STORED_BLOCK, data.size() - at);
        const bool last = at + length == data.size();
        // The first bit marks the last block; the type bits stay 0 for a stored block.
        out.push_back(last ? 1 : 0);
        // LEN low byte first, then NLEN, its one's complement.
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < data.size());
    putBe32(out, adler32(data));
    return out;
}

}  // namespace

uint32_t pngCrc32(std::span<const uint8_t> bytes, uint32_t crc) {
    // Inverted before and after as the PNG CRC requires; passing an earlier result as crc
    // continues it over more bytes.
    crc = ~crc;
    for (uint8_t byte : bytes) crc = CRC_TABLE[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32(std::span<const uint8_t> bytes) {
    constexpr uint32_t MOD = 65521;
    uint32_t a = 1, b = 0;
    for (uint8_t byte : bytes) {
        // Reducing each step keeps a and b below 65521, so the sums never overflow.
        a = (a + byte) % MOD;
        b = (b + a) % MOD;
    }
    return b << 16 | a;
}

std::vector<uint8_t> encodeStoredPalettePng(const uint8_t* pixels, int width, int height) {
    if (pixels == nullptr || width <= 0 || height <= 0) return {};
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBe32(header, static_cast<uint32_t>(width));
    putBe32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {4, 3, 0, 0, 0});  // 4 bits, palette, deflate, no filter set, no interlace
    putChunk(png, "IHDR", header);
    std::vector<uint8_t> palette;
    for (const PaletteColor& color : EGA_PALETTE) palette.insert(palette.end(), {color.red, color.green, color.blue});
    putChunk(png, "PLTE", palette);
    putChunk(png, "IDAT", storedZlib(packedRows(pixels, width, height)));
    // IEND carries no data, only its CRC.
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace tavrel
