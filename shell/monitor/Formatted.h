#pragma once

#include <string>

namespace tavrel {

class TextWindow;

// printf-style text of up to 159 characters (longer text is cut).
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "<shown> of <count> <things> shown" as it fits in pixels in the window's
// text style: shortened to "<shown>/<count> <things>", then "<shown>/<count>",
// and empty when not even that fits; never cut.
std::string shownNote(TextWindow& window, int shown, int count, const char* things, int pixels);

}  // namespace tavrel
