#include "batch/NumberText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace tavrel {

namespace {

constexpr int G6_DIGITS = 6;

// Writes the significant digits with the decimal exponent as %g's fixed
// notation does: no exponent, no trailing zeros after the point.
void appendFixed(std::string& text, std::string_view digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text.append(digits);
        return;
    }
    if (count <= exponent + 1) {
        text.append(digits);
        text.append(static_cast<std::size_t>(exponent + 1 - count), '0');
        return;
    }
    text.append(digits.substr(0, static_cast<std::size_t>(exponent + 1)));
    text += '.';
    text.append(digits.substr(static_cast<std::size_t>(exponent + 1)));
}

}  // namespace

void appendG6(std::string& text, double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, G6_DIGITS);
    text.append(buffer, result.ptr);
}

// Writes the significant digits as %g's exponent notation does: d.ddde±XX.
void appendExponent(std::string& text, std::string_view digits, int exponent) {
    text += digits[0];
    if (digits.size() > 1) {
        text += '.';
        text.append(digits.substr(1));
    }
    text += exponent < 0 ? "e-" : "e+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) text += '0';
    char buffer[8];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    text.append(buffer, result.ptr);
}

// A normal float's shortest decimal form S differs from its exact value by
// less than half a unit u of its last place (24 bits), and u is below 0.12 of
// a unit of the sixth significant digit. Rounding S to six digits therefore
// rounds the exact value the same way unless S lies within 0.06 of such a unit
// from a halfway point; those few, subnormals (fewer bits) and non-finite
// values go the general way.
void appendG6(std::string& text, float value) {
    const int kind = std::fpclassify(value);
    if (kind != FP_NORMAL && kind != FP_ZERO) {
        appendG6(text, static_cast<double>(value));
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));  // [-]d[.ddd]e±XX
    const std::size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    char digits[16];
    std::size_t count = 0;
    for (char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.' && count < sizeof digits) digits[count++] = c;
    }
    int exponent = 0;
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1), scientific.data() + scientific.size(),
                    exponent);
    if (count > static_cast<std::size_t>(G6_DIGITS)) {
        double tail = 0.0, place = 0.1;  // the digits past the sixth, in units of the sixth
        for (std::size_t i = G6_DIGITS; i < count; ++i, place /= 10) tail += (digits[i] - '0') * place;
        if (tail > 0.4 && tail < 0.6) {
            appendG6(text, static_cast<double>(value));
            return;
        }
        count = G6_DIGITS;
        if (tail > 0.5) {
            int i = G6_DIGITS - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits[0] = '1';  // 999999.7 became 1000000
                ++exponent;
            }
        }
        while (count > 1 && digits[count - 1] == '0') --count;
    }
    if (negative) text += '-';
    const std::string_view significant(digits, count);
    if (exponent < -4 || exponent >= G6_DIGITS)
        appendExponent(text, significant, exponent);
    else
        appendFixed(text, significant, exponent);
}

void appendInteger(std::string& text, int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

}  // namespace tavrel
