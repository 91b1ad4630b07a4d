/*
 * Writes 16-colour pixel data as a palette PNG through libpng's simplified API. It builds the
 * colour map from EGA_PALETTE, copies the pixels with their upper bits cleared, and writes the
 * image in one call. writeScreenPng passes the whole framebuffer.
 */
#include "ui/PngWriter.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "ui/Framebuffer.h"

namespace tavrel {

bool writePalettePng(const std::filesystem::path& file, const uint8_t* pixels, int width, int height,
                     std::string& error) {
    if (width <= 0 || height <= 0 || pixels == nullptr) {
        error = "empty image";
        return false;
    }
    // Three bytes per entry (red, green, blue), as PNG_FORMAT_RGB_COLORMAP expects.
    uint8_t colormap[Framebuffer::COLORS * 3];
    for (int i = 0; i < Framebuffer::COLORS; ++i) {
        colormap[3 * i] = EGA_PALETTE[static_cast<std::size_t>(i)].red;
        colormap[3 * i + 1] = EGA_PALETTE[static_cast<std::size_t>(i)].green;
        colormap[3 * i + 2] = EGA_PALETTE[static_cast<std::size_t>(i)].blue;
    }
    png_image image;
    // The simplified API needs the structure zeroed before the version and sizes are set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = Framebuffer::COLORS;
    // Colour numbers above 15 would index past the palette: mask them.
    std::vector<uint8_t> indices(pixels, pixels + static_cast<std::size_t>(width) * height);
    for (uint8_t& index : indices) index &= 15;
    // The row stride passed is width, because the copied rows are packed at one byte per pixel. On
    // failure, libpng's message is kept together with the file name.
    if (!png_image_write_to_file(&image, file.c_str(), 0, indices.data(), width, colormap)) {
        error = file.string() + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool writeScreenPng(const std::filesystem::path& file, const Framebuffer& screen, std::string& error) {
    return writePalettePng(file, screen.data(), Framebuffer::WIDTH, Framebuffer::HEIGHT, error);
}

}  // namespace tavrel
