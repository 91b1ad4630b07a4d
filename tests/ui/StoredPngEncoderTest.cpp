#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/raster/Framebuffer.h"
#include "ui/raster/StoredPngEncoder.h"

namespace tavrel {
namespace {

std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The checks' published check values.
TEST(StoredPngEncoderTest, ChecksumsMatchTheirCheckValues) {
    EXPECT_EQ(pngCrc32(bytesOf("123456789")), 0xCBF43926u);
    EXPECT_EQ(pngCrc32(bytesOf("")), 0u);
    EXPECT_EQ(pngCrc32(bytesOf("IEND")), 0xAE426082u);  // the chunk every PNG ends with
    EXPECT_EQ(adler32(bytesOf("Wikipedia")), 0x11E60398u);
    EXPECT_EQ(adler32(bytesOf("")), 1u);
    // Sums past the modulus: 70000 bytes of 0xFF, worked out by hand from
    // a = 1 + 70000 * 255 and b = 70000 + 255 * 70000 * 70001 / 2, both mod 65521.
    const std::vector<uint8_t> ones(70000, 0xFF);
    EXPECT_EQ(adler32(ones), (((70000u + 255ull * 70000 * 70001 / 2) % 65521) << 16 | (1 + 70000ull * 255) % 65521));
}

// libpng, a decoder of its own, reads the file back as RGB.
std::vector<uint8_t> decodedByLibpng(const std::vector<uint8_t>& png, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return rgb;
}

// Odd widths leave half a byte at the end of each row; a full screen needs
// more than one stored block; colour numbers above 15 are masked.
TEST(StoredPngEncoderTest, LibpngReadsBackEveryPixel) {
    struct Case {
        int width;
        int height;
    };
    static constexpr Case CASES[] = {{1, 1}, {5, 3}, {16, 2}, {Framebuffer::WIDTH, Framebuffer::HEIGHT}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        std::vector<uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 7 + i / 13) % 40);
        const std::vector<uint8_t> png = encodeStoredPalettePng(pixels.data(), c.width, c.height);
        int width = 0, height = 0;
        const std::vector<uint8_t> rgb = decodedByLibpng(png, width, height);
        ASSERT_EQ(rgb.size(), pixels.size() * 3);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const PaletteColor& color = EGA_PALETTE[pixels[i] & 15];
            ASSERT_EQ(rgb[3 * i], color.red) << "pixel " << i;
            ASSERT_EQ(rgb[3 * i + 1], color.green) << "pixel " << i;
            ASSERT_EQ(rgb[3 * i + 2], color.blue) << "pixel " << i;
        }
    }
}

TEST(StoredPngEncoderTest, AnEmptyImageGivesNoFile) {
    const uint8_t pixel = 0;
    EXPECT_TRUE(encodeStoredPalettePng(nullptr, 4, 4).empty());
    EXPECT_TRUE(encodeStoredPalettePng(&pixel, 0, 1).empty());
    EXPECT_TRUE(encodeStoredPalettePng(&pixel, 1, -1).empty());
}

}  // namespace
}  // namespace tavrel
