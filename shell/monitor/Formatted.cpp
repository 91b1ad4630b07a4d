#include "shell/monitor/Formatted.h"

#include <cstdarg>
#include <cstdio>

namespace tavrel {

std::string formatted(const char* format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

}  // namespace tavrel
