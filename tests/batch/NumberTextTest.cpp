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

std::string printfG6(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

TEST(NumberTextTest, FloatsAreWrittenAsPercentPointSixGWritesThem) {
    const float chosen[] = {0.0f,      -0.0f,     1.0f,      -1.5f,         0.1f,        1.0f / 3.0f, 123456.0f,
                            1234567.f, 999999.5f, 999999.4f, 9999995.0f,   1e-4f,       9.99999e-5f, 1e-5f,
                            -1.5e-7f,  0.333008f, 14.7607f,  -1.98584f,    27.9141f,    1e20f,       FLT_MAX,
                            -FLT_MAX,  FLT_MIN,   1e-45f,    100000.0f,    1000000.0f,  0.000123457f, 21.0f,
                            5.0f,      86400.06f, 0.5f,      0.000100001f, 123455.5f,   123456.5f};
    for (float value : chosen) {
        std::string text;
        appendG6(text, value);
        EXPECT_EQ(text, printfG6(value)) << value;
    }
    // Any bit pattern: finite ones of every magnitude, infinities and NaNs.
    std::mt19937 random(20261213);
    for (int i = 0; i < 200000; ++i) {
        const uint32_t bits = static_cast<uint32_t>(random());
        float value;
        std::memcpy(&value, &bits, sizeof value);
        std::string text;
        appendG6(text, value);
        ASSERT_EQ(text, printfG6(value)) << std::hexfloat << value;
    }
}

TEST(NumberTextTest, DoublesAndIntegersAreWrittenAsPrintfWritesThem) {
    const double values[] = {0.0,     -0.0,          1.0 / 3.0, 123456.0,    1234567.0,    999999.5,
                             1e-5,    -1.5e-7,       1e100,     4.9e-324,    2147483647.0, 0.000123456789,
                             86400.06, std::numeric_limits<double>::infinity()};
    for (double value : values) {
        std::string text;
        appendG6(text, value);
        EXPECT_EQ(text, printfG6(value)) << value;
    }
    std::string text;
    appendInteger(text, INT64_MIN);
    text += ',';
    appendInteger(text, 0);
    EXPECT_EQ(text, "-9223372036854775808,0");
}

}  // namespace
}  // namespace tavrel
