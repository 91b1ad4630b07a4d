/*
 * Reads a PNG through libpng's simplified API into one buffer of 8-bit RGB triples, row by row
 * with three bytes per pixel. region and colorCount index that buffer with the width and height
 * recorded by read. A file that cannot be read leaves both dimensions at 0 and the buffer empty.
 */
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrel::testing {

// A PNG file read back as RGB pixels; empty when it cannot be read.
struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    static PngPixels read(const std::filesystem::path& file) {
        PngPixels pixels;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, file.c_str())) return pixels;
        // begin_read has filled in width and height; setting the format now asks finish_read to
        // convert to 8-bit RGB whatever the file stores.
        image.format = PNG_FORMAT_RGB;
        // PNG_IMAGE_SIZE depends on the format, so it must follow the assignment above.
        std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
        // A row stride of 0 tells libpng to use the tightly packed stride for the width and
        // format.
        if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) return pixels;
        pixels.width = static_cast<int>(image.width);
        pixels.height = static_cast<int>(image.height);
        pixels.rgb = std::move(buffer);
        return pixels;
    }

    bool empty() const { return rgb.empty(); }
    // The pixels of a rectangle (inclusive), for comparing regions.
    std::vector<uint8_t> region(int left, int top, int right, int bottom) const {
        std::vector<uint8_t> out;
        for (int y = top; y <= bottom && y < height; ++y)
            for (int x = left; x <= right && x < width; ++x) {
                // Offset of pixel (x, y): in a 4-pixel-wide image, pixel (2, 1) starts at (1 * 4 +
                // 2) * 3 = 18.
                const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
                out.insert(out.end(), rgb.begin() + static_cast<long>(at), rgb.begin() + static_cast<long>(at) + 3);
            }
        return out;
    }
    // Distinct colours in the picture.
    std::size_t colorCount() const {
        // One flag for each possible 24-bit colour, 16777216 in all, so each colour is counted
        // only the first time it is met.
        std::vector<bool> seen(1 << 24);
        std::size_t count = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
            // The three channels packed into one index, for example (255, 0, 1) gives 0xFF0001.
            const std::size_t key = (std::size_t{rgb[i]} << 16) | (std::size_t{rgb[i + 1]} << 8) | rgb[i + 2];
            if (!seen[key]) {
                seen[key] = true;
                ++count;
            }
        }
        return count;
    }
};

}  // namespace tavrel::testing
