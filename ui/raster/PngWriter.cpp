/*
 * Turns colour-number images into palette PNG bytes and writes them to a file. With libpng, its
 * simplified png_image interface encodes against a colour map built from EGA_PALETTE; without it,
 * the stored encoder builds an uncompressed file. writePalettePng puts the file name before any
 * encoding error and writes the bytes through OutputFile, and writeScreenPng passes the whole
 * framebuffer.
 */
#include "ui/raster/PngWriter.h"

#ifdef TAVREL_HAVE_LIBPNG
#include <png.h>
#else
#include "ui/raster/StoredPngEncoder.h"
#endif

#include <cstring>
#include <string_view>

#include "core/OutputFile.h"
#include "ui/raster/Framebuffer.h"

namespace tavrel {

std::vector<uint8_t> encodePalettePng(const uint8_t* pixels, int width, int height, std::string& error) {
    // Both builds reject empty or null input with this same message.
    if (width <= 0 || height <= 0 || pixels == nullptr) {
        error = "empty image";
        return {};
    }
#ifndef TAVREL_HAVE_LIBPNG
    return encodeStoredPalettePng(pixels, width, height);
#else
    uint8_t colormap[Framebuffer::COLORS * 3];
    for (int i = 0; i < Framebuffer::COLORS; ++i) {
        colormap[3 * i] = EGA_PALETTE[static_cast<std::size_t>(i)].red;
        colormap[3 * i + 1] = EGA_PALETTE[static_cast<std::size_t>(i)].green;
        colormap[3 * i + 2] = EGA_PALETTE[static_cast<std::size_t>(i)].blue;
    }
    png_image image;
    // The simplified interface expects the structure zeroed with its version set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = Framebuffer::COLORS;
    // Colour numbers above 15 would index past the palette: mask them.
    std::vector<uint8_t> indices(pixels, pixels + static_cast<std::size_t>(width) * height);
    for (uint8_t& index : indices) index &= 15;
    // The first call measures, the second encodes.
    png_alloc_size_t size = 0;
    std::vector<uint8_t> encoded;
    // With no buffer the call only stores the size needed in size.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, indices.data(), width, colormap)) {
        encoded.resize(size);
        if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, indices.data(), width, colormap))
            encoded.clear();
        // Trims to the size actually written; after a failure it stays empty.
        encoded.resize(size);
    }
    if (encoded.empty()) {
        error = image.message;
        // The message is copied before libpng's state is released.
        png_image_free(&image);
    }
    return encoded;
#endif
}

bool writePalettePng(const std::filesystem::path& file, const uint8_t* pixels, int width, int height,
                     std::string& error, FileOperations& operations) {
    const std::vector<uint8_t> encoded = encodePalettePng(pixels, width, height, error);
    if (encoded.empty()) {
        error = file.string() + ": " + error;
        return false;
    }
    OutputFile out(operations);
    // Opening, writing and finishing must all succeed; the first failure leaves its reason in
    // out.error().
    if (out.open(file.string(), OutputFile::Mode::REPLACE) &&
        out.write(std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size())) && out.finish())
        return true;
    error = out.error();
    return false;
}

bool writeScreenPng(const std::filesystem::path& file, const Framebuffer& screen, std::string& error,
                    FileOperations& operations) {
    return writePalettePng(file, screen.data(), Framebuffer::WIDTH, Framebuffer::HEIGHT, error, operations);
}

}  // namespace tavrel
