#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tavrel {

class Framebuffer;

// Writes an image of colour numbers (0..15, rows top to bottom) as a palette
// PNG in the 16 EGA/VGA colours. False, with the reason in error, when the
// file cannot be written.
bool writePalettePng(const std::filesystem::path& file, const uint8_t* pixels, int width, int height,
                     std::string& error);
bool writeScreenPng(const std::filesystem::path& file, const Framebuffer& screen, std::string& error);

}  // namespace tavrel
