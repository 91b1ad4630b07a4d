// A file with more errors than anyone reads one by one is given up after the
// first ones: they are shown, then "Too many errors" once, and the file
// fails without the rest being read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "language/SourceErrorReporter.h"
#include "tests/run/SystemFixture.h"

namespace tavrel {
namespace {

using testing::SystemFixture;

constexpr int CAP = SourceErrorReporter::MAX_ERRORS_PER_FILE;
constexpr const char* GOOD_SEGMENT = "SEGMENT LAST\nIN A (0, 1)\nEND LAST\n";

std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Errors of one kind, one a line, as a whole system file with a good
// segment after them.
std::string badSegmentWords(int errors) {
    return "SEGMENT S\n" + repeated("NONSENSE\n", errors) + "END S\n" + GOOD_SEGMENT;
}
std::string badSettings(int errors) {
    return "CONFIGURATION\n" + repeated("TEST_TIME = X;\n", errors) + "END_CONFIGURATION\n" + GOOD_SEGMENT;
}
std::string badSymbols(int errors) {  // limit errors count too
    std::string text = "SEGMENT S\nIN A (0, 1)\n";
    for (int i = 0; i < 100 + errors; ++i) text += "SYMBOL X" + std::to_string(i) + " (0, 0, 1, 1)\n";
    return text + "END S\n" + GOOD_SEGMENT;
}

struct Counted {
    int errors = 0;    // lines of the error reports and limit lines
    int tooMany = 0;
};

Counted count(const std::vector<std::string>& lines) {
    Counted counted;
    for (const std::string& line : lines) {
        if (line.starts_with("    Error ") || line.starts_with("Exceeded maximum number")) ++counted.errors;
        if (line == "Too many errors") ++counted.tooMany;
    }
    return counted;
}

TEST(TooManyErrorsTest, AFileIsGivenUpAfterTheCapWhateverKindOfErrorFillsIt) {
    struct Case {
        const char* kind;
        std::string (*text)(int errors);
        bool failsBelowCap;  // settings errors alone do not fail a file
    };
    const Case cases[] = {
        {"unknown words in a segment", badSegmentWords, true},
        {"unknown settings", badSettings, false},
        {"symbols past the limit", badSymbols, true},
    };
    for (const Case& c : cases) {
        for (const int errors : {CAP - 1, CAP, CAP + 1, 20 * CAP}) {
            SCOPED_TRACE(std::string(c.kind) + ", errors: " + std::to_string(errors));
            SystemFixture fixture;
            const bool loaded = fixture.load(c.text(errors));
            const Counted counted = count(fixture.messages.lines);
            if (errors <= CAP) {
                EXPECT_EQ(counted.errors, errors);
                EXPECT_EQ(counted.tooMany, 0);
                EXPECT_EQ(loaded, !c.failsBelowCap);
            } else {
                EXPECT_EQ(counted.errors, CAP);
                EXPECT_EQ(counted.tooMany, 1);
                EXPECT_EQ(fixture.messages.lines.back(), "Too many errors");
                EXPECT_FALSE(loaded);
                EXPECT_EQ(fixture.system.segmentCount(), 0) << "the rest of the file was read";
            }
        }
    }
}

}  // namespace
}  // namespace tavrel
