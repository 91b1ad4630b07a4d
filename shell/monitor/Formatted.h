#pragma once

#include <string>

namespace tavrel {

// printf-style text of up to 159 characters (longer text is cut).
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tavrel
