/*
 * Converts floats to the shortest text that reads back as the same float, and checks whether a
 * name is a plain identifier.
 */
#include "exchange/NumberText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavrel {

// Plain decimals where they stay short, else the exponent form.
std::string shortestText(float x) {
    char text[64];
    const float magnitude = std::fabs(x);
    // Fixed notation is used for magnitudes in [1e-4, 1e9), with the fewest decimals from 0 to 12
    // that read back equal. For 0.25, "0" and "0.2" fail and "0.25" succeeds.
    if (magnitude >= 1e-4f && magnitude < 1e9f) {
        for (int decimals = 0; decimals <= 12; ++decimals) {
            std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(x));
            if (std::strtof(text, nullptr) == x) return text;
        }
    }
    // Otherwise %g is tried with 1 to 9 significant digits. Nine always read back as the same
    // float, so the text after the loop is the last one tried. Zero falls below the fixed range
    // and prints "0" here.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(x));
        if (std::strtof(text, nullptr) == x) break;
    }
    return text;
}

bool isPlainIdentifier(const std::string& text) {
    // An empty name is never plain.
    if (text.empty()) return false;
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    if (!letter(text[0])) return false;
    for (char c : text) {
        if (!letter(c) && !std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace tavrel
