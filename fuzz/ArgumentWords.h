#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrel::fuzz {

// The words of a command line held in a fuzz input: one word per line, a
// NUL also ends a word (so words may hold any other byte, blanks included).
std::vector<std::string> argumentWords(const uint8_t* data, std::size_t size);

}  // namespace tavrel::fuzz
