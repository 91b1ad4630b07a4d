#include "batch/ScorePlot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

// Plot data of two runs, the first with a torn line: bytes 0-11, 12-15 and 16-27.
constexpr const char* TWO_RUNS = "0.1 0.2 0.3\nbad\n0.5 0.6 0.7\n";

TEST(ScorePlotTest, ReadsTheLinesFromWhereTheRunBegan) {
    testing::TempDirectory directory;
    const std::string data = directory.writeFile("adaptlog.dat", TWO_RUNS);
    const std::string png = (directory.path() / "scores.png").string();
    struct Case {
        std::uintmax_t from;
        const char* reason;  // empty: drawn
    };
    const Case cases[] = {
        {0, ":2: not three scores"},   // every line, the torn one too
        {12, ":2: not three scores"},  // lines keep their numbers in the file
        {16, ""},                      // only the second run
        {28, "after its first 28 bytes"},  // nothing appended
    };
    for (const Case& c : cases) {
        std::filesystem::remove(png);
        std::string reason;
        const bool drawn = plotAdaptScores(data, c.from, png, reason);
        EXPECT_EQ(drawn, *c.reason == '\0') << c.from << ": " << reason;
        EXPECT_EQ(std::filesystem::exists(png), drawn) << c.from;
        if (!drawn) {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.from << ": " << reason;
        }
    }
}

}  // namespace
}  // namespace tavrel
