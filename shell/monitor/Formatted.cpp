/*
 * Builds printf-style strings in a 160-byte buffer, and picks the longest of three "shown of
 * count" notes that fits a pixel width without being cut.
 */
#include "shell/monitor/Formatted.h"

#include <cstdarg>
#include <cstdio>

#include "ui/widgets/TextWindow.h"

namespace tavrel {

std::string formatted(const char* format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string shownNote(TextWindow& window, int shown, int count, const char* things, int pixels) {
    // Candidates are tried longest first. A note fits when fittingText gives it back at full
    // length. When none fits, the result is empty.
    for (const std::string& note : {formatted("%d of %d %s shown", shown, count, things),
                                    formatted("%d/%d %s", shown, count, things), formatted("%d/%d", shown, count)})
        if (window.fittingText(note, pixels).size() == note.size()) return note;
    return {};
}

}  // namespace tavrel
