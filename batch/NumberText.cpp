#include "batch/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/BitCopy.h"

namespace tavrel {

namespace {

constexpr int G6_DIGITS = 6;
// Normal doubles only: 10^-290 and 10^300 keep every bit.
constexpr int LOWEST_POWER = -290;
constexpr int HIGHEST_POWER = 300;

// 10^k for k in LOWEST_POWER..HIGHEST_POWER, each within an ulp of the truth.
const std::array<double, HIGHEST_POWER - LOWEST_POWER + 1>& powersOfTen() {
    static const auto table = [] {
        std::array<double, HIGHEST_POWER - LOWEST_POWER + 1> powers{};
        for (int k = LOWEST_POWER; k <= HIGHEST_POWER; ++k)
            powers[static_cast<std::size_t>(k - LOWEST_POWER)] = std::pow(10.0, k);
        return powers;
    }();
    return table;
}

double scaledBy(double magnitude, int power) {
    return magnitude * powersOfTen()[static_cast<std::size_t>(power - LOWEST_POWER)];
}

constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The six digits of a value, followed by room that lets every copy below move
// a fixed number of bytes, which is faster than copying a varying count.
struct SixDigits {
    char digits[2 * G6_DIGITS];
    int count;  // significant: without trailing zeros
    int exponent;
};

// The decimal exponent of a positive normal double, or one less.
int estimatedDecimalExponent(double magnitude) {
    const int binaryExponent = static_cast<int>((bitCopy<uint64_t>(magnitude) >> 52) & 0x7ff) - 1023;
    return (binaryExponent * 78913) >> 18;  // floor(binaryExponent * log10(2))
}

// The six significant digits of a positive finite value, correctly rounded,
// and the decimal exponent of the first. The scaled value carries a relative
// error below 4e-16, so below 4e-10 in units of the sixth digit: it is only
// trusted when its fraction lies farther than 1e-7 from a halfway point.
// Returns false for those few values, and for magnitudes the table misses.
bool roundToSixDigits(double magnitude, SixDigits& result) {
    int exponent = estimatedDecimalExponent(magnitude);
    if (G6_DIGITS - 1 - exponent - 1 < LOWEST_POWER || G6_DIGITS - 1 - exponent > HIGHEST_POWER) return false;
    double scaled = scaledBy(magnitude, G6_DIGITS - 1 - exponent);
    if (scaled >= 1e6) {
        ++exponent;
        scaled = scaledBy(magnitude, G6_DIGITS - 1 - exponent);
    }
    const auto whole = static_cast<int32_t>(scaled);
    const double fraction = scaled - whole;
    if (fraction > 0.5 - 1e-7 && fraction < 0.5 + 1e-7) return false;
    int32_t number = whole + (fraction > 0.5 ? 1 : 0);
    if (number >= 1000000) {  // 999999.7 became 1000000
        number /= 10;
        ++exponent;
    }
    // One store of all six, so that the copies reading them back are not stalled.
    static_assert(std::endian::native == std::endian::little);
    uint64_t packed = 0;
    for (int i = 0; i < G6_DIGITS; i += 2, number /= 100) {
        uint16_t pair;
        std::memcpy(&pair, &DIGIT_PAIRS[2 * (number % 100)], 2);
        packed |= static_cast<uint64_t>(pair) << (8 * (G6_DIGITS - 2 - i));
    }
    std::memcpy(result.digits, &packed, sizeof packed);
    result.count = G6_DIGITS;
    while (result.count > 1 && result.digits[result.count - 1] == '0') --result.count;
    result.exponent = exponent;
    return true;
}

// Writes the digits with the decimal exponent as %g's fixed notation does:
// no exponent, no trailing zeros after the point.
char* writeFixed(char* out, const SixDigits& number) {
    const int integerDigits = number.exponent + 1;
    if (integerDigits <= 0) {
        std::memcpy(out, "0.0000", 6);
        out += 2 - integerDigits;
        std::memcpy(out, number.digits, G6_DIGITS);
        return out + number.count;
    }
    std::memcpy(out, number.digits, G6_DIGITS);
    out += integerDigits;
    if (number.count <= integerDigits) return out;
    *out++ = '.';
    std::memcpy(out, number.digits + integerDigits, G6_DIGITS);
    return out + number.count - integerDigits;
}

// Writes the digits as %g's exponent notation does: d.ddde±XX.
char* writeExponent(char* out, const SixDigits& number) {
    *out++ = number.digits[0];
    if (number.count > 1) {
        *out++ = '.';
        std::memcpy(out, number.digits + 1, G6_DIGITS);
        out += number.count - 1;
    }
    *out++ = 'e';
    *out++ = number.exponent < 0 ? '-' : '+';
    const int magnitude = number.exponent < 0 ? -number.exponent : number.exponent;
    if (magnitude < 10) *out++ = '0';
    return std::to_chars(out, out + 4, magnitude).ptr;
}

char* writeByLibrary(char* out, double value) {
#ifdef __cpp_lib_to_chars
    return std::to_chars(out, out + NUMBER_TEXT_ROOM, value, std::chars_format::general, G6_DIGITS).ptr;
#else
    // A standard library without floating-point to_chars (the browser
    // build's): printf's %g writes the same text.
    const int written = std::snprintf(out, NUMBER_TEXT_ROOM, "%.*g", G6_DIGITS, value);
    return out + std::clamp(written, 0, static_cast<int>(NUMBER_TEXT_ROOM) - 1);
#endif
}

}  // namespace

char* writeG6(char* out, double value) {
    if (value == 0.0 || !std::isfinite(value)) return writeByLibrary(out, value);
    SixDigits number{};
    if (!roundToSixDigits(std::fabs(value), number)) return writeByLibrary(out, value);
    if (std::signbit(value)) *out++ = '-';
    if (number.exponent < -4 || number.exponent >= G6_DIGITS) return writeExponent(out, number);
    return writeFixed(out, number);
}

char* writeInteger(char* out, int64_t value) {
    return std::to_chars(out, out + NUMBER_TEXT_ROOM, value).ptr;
}

}  // namespace tavrel
