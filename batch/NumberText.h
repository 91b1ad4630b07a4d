#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrel {

// Room a number needs in the buffer given to the writers below: more than it
// shows, since they move whole blocks of digits.
constexpr std::size_t NUMBER_TEXT_ROOM = 32;

// Numbers written as printf writes them, byte for byte, without the cost of
// parsing a format: %.6g for the reals, %lld for the integers. Each writes at
// out, which has NUMBER_TEXT_ROOM bytes, and returns the end of its text.
char* writeG6(char* out, double value);
char* writeInteger(char* out, int64_t value);

}  // namespace tavrel
