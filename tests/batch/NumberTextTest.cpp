/*
 * Checks that writeG6 produces byte for byte what snprintf's "%.6g" produces, for chosen floats
 * and doubles and for 200000 random bit patterns of each width, and that writeInteger writes the
 * full int64 range. Each g6 call writes into a buffer of NUMBER_TEXT_ROOM bytes, and the returned
 * end pointer gives the text's length.
 */
#include "batch/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace tavrel {
namespace {

std::string g6(double value) {
    char text[NUMBER_TEXT_ROOM];
    return std::string(text, writeG6(text, value));
}

std::string printfG6(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

TEST(NumberTextTest, FloatsAreWrittenAsPercentPointSixGWritesThem) {
    // Picks values that sit on or next to a rounding tie at the sixth significant digit, values at
    // the switch between fixed and exponent notation, subnormals, signed zero and the float
    // extremes.
    const float chosen[] = {0.0f,      -0.0f,     1.0f,      -1.5f,         0.1f,        1.0f / 3.0f, 123456.0f,
                            1234567.f, 999999.5f, 999999.4f, 9999995.0f,   1e-4f,       9.99999e-5f, 1e-5f,
                            -1.5e-7f,  0.333008f, 14.7607f,  -1.98584f,    27.9141f,    1e20f,       FLT_MAX,
                            -FLT_MAX,  FLT_MIN,   1e-45f,    100000.0f,    1000000.0f,  0.000123457f, 21.0f,
                            5.0f,      86400.06f, 0.5f,      0.000100001f, 123455.5f,   123456.5f};
    for (float value : chosen) {
        EXPECT_EQ(g6(value), printfG6(value)) << value;
    }
    // Any bit pattern: finite ones of every magnitude, infinities and NaNs.
    std::mt19937 random(20261213);
    for (int i = 0; i < 200000; ++i) {
        // Raw bits reach NaNs, infinities and subnormals as well as normal values. ASSERT stops at
        // the first mismatch instead of reporting thousands, and the hexfloat output shows the
        // exact value.
        const uint32_t bits = static_cast<uint32_t>(random());
        float value;
        std::memcpy(&value, &bits, sizeof value);
        ASSERT_EQ(g6(value), printfG6(value)) << std::hexfloat << value;
    }
}

TEST(NumberTextTest, DoublesAndIntegersAreWrittenAsPrintfWritesThem) {
    const double values[] = {0.0,     -0.0,          1.0 / 3.0, 123456.0,    1234567.0,    999999.5,
                             1e-5,    -1.5e-7,       1e100,     4.9e-324,    2147483647.0, 0.000123456789,
                             86400.06, std::numeric_limits<double>::infinity(), 1.234375, 1234565.0,
                             1234575.0, 0.0001234375, 9999995.0, 1e300,     1e-300,      DBL_MAX,      DBL_MIN};
    for (double value : values) {
        EXPECT_EQ(g6(value), printfG6(value)) << value;
    }
    // Any bit pattern, and the times of a long run.
    std::mt19937_64 random(20261214);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        ASSERT_EQ(g6(value), printfG6(value)) << std::hexfloat << value;
        // Multiples of 0.06 imitate the simulated times of a long run, where rounding leaves long
        // fractional tails.
        ASSERT_EQ(g6(i * 0.06), printfG6(i * 0.06)) << i;
    }
    // Room for two integers and a comma. INT64_MIN is the one value whose magnitude cannot be
    // negated within int64.
    char text[2 * NUMBER_TEXT_ROOM];
    char* end = writeInteger(text, INT64_MIN);
    *end++ = ',';
    end = writeInteger(end, 0);
    EXPECT_EQ(std::string(text, end), "-9223372036854775808,0");
}

}  // namespace
}  // namespace tavrel
