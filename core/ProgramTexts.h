#pragma once

#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace tavrel {

class RandomGenerator;

inline constexpr const char* PRODUCT_TITLE = "Tavrel";
inline constexpr const char* PRODUCT_VERSION = TAVREL_VERSION;  // from the build
inline constexpr const char* PRODUCT_TAGLINE = "Fuzzy controller workbench with genetic adaptation";

// The lines of which one is said on leaving the program.
extern const std::array<std::string_view, 31> FAREWELL_LINES;

// The start-up banner: an empty line, title and version, tag line.
void printBanner(std::FILE* output);
// The command syntax and the documented options.
void printUsage(std::FILE* output);
// The window's title: the program and the names (without directories) of
// the loaded files, "Tavrel - heating.sys".
std::string windowTitle(std::span<const std::string> loadedFiles);
// One farewell line, drawn from the program's random sequence.
std::string_view farewellLine(RandomGenerator& random);
// Writes a farewell line as plain text, never as a format.
void printFarewell(std::FILE* output, RandomGenerator& random);

}  // namespace tavrel
