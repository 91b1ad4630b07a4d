#pragma once

#include <cstdint>
#include <string>

namespace tavrel {

// Numbers appended as printf writes them, byte for byte, without the cost of
// parsing a format: %.6g for the reals, %lld for the integers.
void appendG6(std::string& text, double value);
// The same for a float, faster: its shortest decimal form is most often the answer.
void appendG6(std::string& text, float value);
void appendInteger(std::string& text, int64_t value);

}  // namespace tavrel
