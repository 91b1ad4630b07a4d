#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Value fields: stretches of a fixed number of characters inside a longer
// text, such as the blanks between the brackets of "B: max best items  [     ]".
namespace tavrel {

// Write the value left-aligned into the field that starts at the given
// position, the rest filled with fill; the characters after the field are
// kept. A text too short for the field is lengthened with fill. A number that
// cannot fit shows as stars ("*****"), never cut.
void formatIntField(int32_t value, std::string& text, std::size_t field, int width, char fill = ' ');
// Shortest form with width significant digits, fewer when that is too wide.
void formatRealField(double value, std::string& text, std::size_t field, int width, char fill = ' ');
void formatTextField(std::string_view value, std::string& text, std::size_t field, int width, char fill = ' ');

// Append a blank-filled field of width characters holding the value.
void appendIntField(int32_t value, std::string& text, int width);
// The same, but the text ends after width - 1 characters of the field (the
// value is fitted to those).
void appendRealField(double value, std::string& text, int width);

std::string& toUpperText(std::string& text);

}  // namespace tavrel
