/*
 * Builds the text lines of the system-information box and shows them through DialogServices.
 * systemInfoLines depends only on the byte count it is given, which makes the text reproducible.
 * showSystemInfo supplies the free memory at the moment of the call and returns the key that
 * closed the box.
 */
#include "shell/dialogs/SystemInfo.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "core/FreeMemory.h"
#include "core/ProgramTexts.h"
#include "shell/dialogs/DialogServices.h"

namespace tavrel {

namespace {

struct Limit {
    std::string_view label;
    int value;
};

// Labels are 31 characters wide; values start at column 28.
constexpr std::array<Limit, 8> LIMITS = {{
    {"IO length (in bits)            ", 16},
    {"Number of sets per segment     ", 100},
    {"Number of rules per segment    ", 100},
    {"Total variables per segment    ", 20},
    {"Number of segments             ", 10},
    {"Number of fuzzy symbols        ", 100},
    {"Name length (IO & symbol)      ", 16},
    {"Number of best genes           ", 100},
}};
// A value overwrites its label from this column on. Three-digit values end exactly at the
// 31-character label width.
constexpr std::size_t LIMIT_VALUE_COLUMN = 28;
// Fits the box beside the limits.
constexpr std::string_view NOTICE = "Fuzzy logic with genetic tuning";

constexpr std::string_view FREE_MEMORY_LABEL = "Free memory (1000 bytes)         ";
// The free-memory value overwrites its label from column 25.
constexpr std::size_t FREE_MEMORY_COLUMN = 25;

// The label with the value written over it from the column on.
std::string labelled(std::string_view label, std::size_t column, const char* value) {
    // Keeps the label up to the column and pads it with blanks if the label is shorter.
    std::string line(label.substr(0, column));
    line.resize(column, ' ');
    line += value;
    // The label's tail comes back after a short value. With a 31-character label, column 28 and
    // "16", the line is 30 characters, so one trailing blank is restored; "100" reaches 31 and
    // adds nothing.
    if (line.size() < label.size()) line += label.substr(line.size());
    return line;
}

}  // namespace

std::vector<std::string> systemInfoLines(uint64_t freeMemoryBytes) {
    std::vector<std::string> lines;
    lines.emplace_back(PRODUCT_TITLE);
    lines.push_back(std::string("Version ") + PRODUCT_VERSION);
    lines.emplace_back(NOTICE);
    lines.emplace_back("");
    lines.emplace_back("-------- SYSTEM LIMITS --------");
    char value[32];
    for (const Limit& limit : LIMITS) {
        std::snprintf(value, sizeof value, "%d", limit.value);
        lines.push_back(labelled(limit.label, LIMIT_VALUE_COLUMN, value));
    }
    lines.emplace_back("");
    // %g keeps six significant digits: 524288 bytes prints as 524.288, and 2000000000 bytes prints
    // as 2e+06.
    std::snprintf(value, sizeof value, "%g", static_cast<double>(freeMemoryBytes) / 1000.0);
    lines.push_back(labelled(FREE_MEMORY_LABEL, FREE_MEMORY_COLUMN, value));
    return lines;
}

KeyCode showSystemInfo(DialogServices& dialogs) { return dialogs.showLines(systemInfoLines(systemFreeMemoryBytes())); }

}  // namespace tavrel
