#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileOperations.h"

namespace tavrel {

class Framebuffer;

// An image of colour numbers (0..15, rows top to bottom) encoded as a
// palette PNG in the 16 EGA/VGA colours; empty with the reason in error when
// it cannot be encoded.
std::vector<uint8_t> encodePalettePng(const uint8_t* pixels, int width, int height, std::string& error);

// Encodes and writes the file (see OutputFile, which replaces a file whole).
// False, with the reason in error, when the file cannot be written.
bool writePalettePng(const std::filesystem::path& file, const uint8_t* pixels, int width, int height,
                     std::string& error, FileOperations& operations = systemFileOperations());
bool writeScreenPng(const std::filesystem::path& file, const Framebuffer& screen, std::string& error,
                    FileOperations& operations = systemFileOperations());

}  // namespace tavrel
