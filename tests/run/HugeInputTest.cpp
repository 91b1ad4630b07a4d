// Inputs far beyond anything written by hand or reached by mutation. Each
// must end with the system loaded (and then run correctly) or with a clear
// error; none may crash the loader or a cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/InputFile.h"
#include "tests/run/SystemFixture.h"

namespace tavrel {
namespace {

using testing::SystemFixture;

constexpr std::size_t MEGABYTE = 1024 * 1024;

std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// A segment S whose INITIALIZATION section is the given statements.
std::string initializing(std::string_view statements, std::string_view declarations = "LOCAL Y (0, 1000000)\n") {
    return "SEGMENT S\n" + std::string(declarations) + "INITIALIZATION\n" + std::string(statements) +
           "\nEND\nEND S\n";
}

class HugeInputTest : public ::testing::Test, public SystemFixture {
protected:
    bool postedContaining(std::string_view text) const {
        return std::any_of(messages.lines.begin(), messages.lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // Loads the text; when it loads, runs the initialization and one step and
    // returns true. A refusal must come with an error message.
    bool loadAndRun(const std::string& text) {
        if (!load(text)) {
            EXPECT_TRUE(postedContaining("Error")) << "refused without an error message";
            return false;
        }
        system.initializeAll();
        system.setSimulatedTime(true);
        system.setTimeIncrement(0.1f);
        system.step();
        return true;
    }
};

TEST_F(HugeInputTest, AHundredThousandNestedParenthesesEvaluateOrAreRefused) {
    const std::size_t depth = 100'000;
    if (loadAndRun(initializing("Y = " + repeated("( ", depth) + "7" + repeated(" )", depth) + " ;"))) {
        EXPECT_NEAR(value(0, "Y"), 7.0f, 100.0f);
    }
}

TEST_F(HugeInputTest, AMillionTermExpressionIsEvaluated) {
    // Ten terms a line; alternating signs keep every partial sum small.
    const std::string tenTerms = "+ 3 - 1 + 3 - 1 + 3 - 1 + 3 - 1 + 3 - 1\n";
    const std::size_t terms = 1'000'000;
    ASSERT_TRUE(loadAndRun(initializing("Y = 0 " + repeated(tenTerms, terms / 10) + ";")));
    EXPECT_NEAR(value(0, "Y"), 1'000'000.0f, 100.0f);
}

TEST_F(HugeInputTest, AHundredThousandRulesStopAtTheRuleLimitAndRun) {
    const std::string rule = "IF A IS LOW THEN Y IS HIGH\n";
    EXPECT_TRUE(loadAndRun("SEGMENT S\nIN A (0, 1)\nOUT Y (0, 1)\nSYMBOL LOW (0, 0, 0.5, 1)\n"
                      "SYMBOL HIGH (0, 0.5, 1, 1)\n" + repeated(rule, 100'000) + "END S\n"));
    EXPECT_TRUE(posted("Exceeded maximum number of rules per output 99"));
    EXPECT_GT(value(0, "Y"), 0.5f);
}

TEST_F(HugeInputTest, FiftyMegabytesOfUnknownWordsStopAtTheErrorCap) {
    const std::string line = repeated("NONSENSE ", 27) + "\n";
    EXPECT_FALSE(load("SEGMENT S\n" + repeated(line, 50 * MEGABYTE / line.size()) + "END S\n"));
    EXPECT_EQ(messages.lines.back(), "Too many errors");
    EXPECT_LT(messages.lines.size(), 200u);
}

TEST_F(HugeInputTest, FiftyMegabytesOfCommentsAroundAConfigurationAndASegment) {
    const std::string comment = "! " + std::string(247, 'c') + "\n";
    const std::string padding = repeated(comment, 25 * MEGABYTE / comment.size());
    ASSERT_TRUE(loadAndRun("CONFIGURATION\n" + padding + "TEST_TIME = 3.5;\nEND_CONFIGURATION\n" + padding +
                           initializing("Y = 4 ;")));
    EXPECT_FLOAT_EQ(settings.testTime, 3.5f);
    EXPECT_NEAR(value(0, "Y"), 4.0f, 100.0f);
}

TEST_F(HugeInputTest, ATenMegabyteLineIsReadToItsEnd) {
    const std::string line = "Y = 5 ;" + std::string(10 * MEGABYTE, ' ') + "Y = Y * 3 ;";
    ASSERT_TRUE(loadAndRun(initializing(line)));
    EXPECT_NEAR(value(0, "Y"), 15.0f, 100.0f);
}

TEST_F(HugeInputTest, ATenMegabyteWordIsAnError) {
    EXPECT_FALSE(load("SEGMENT " + std::string(10 * MEGABYTE, 'A') + "\nEND\n"));
    EXPECT_TRUE(postedContaining("Error"));
}

// Files that never end, or end only after far more than any system holds,
// stop at the limits of InputFile with a message that names them.
TEST_F(HugeInputTest, EndlessAndHugeFilesAreRefusedWithTheirName) {
    const std::filesystem::path sparse = directory.path() / "sparse.sys";
    std::filesystem::copy_file(directory.writeFile("segment.sys", initializing("Y = 4 ;")), sparse);
    std::filesystem::resize_file(sparse, std::filesystem::file_size(sparse) + (1ull << 30));
    const std::string newlines = directory.writeFile("newlines.sys", std::string(InputFile::MAX_LINES + 1, '\n'));
    struct Case {
        std::string file;
        std::string reason;
    };
    std::vector<Case> cases = {
        {sparse.string(), sparse.string() + ": too large (more than 67108864 bytes)"},
        {newlines, newlines + ": too long (more than 1000000 lines)"},
    };
    if (std::filesystem::exists("/dev/zero")) cases.push_back({"/dev/zero", "/dev/zero: not a regular file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        messages.lines.clear();
        EXPECT_FALSE(system.loadFile(c.file));
        EXPECT_EQ(messages.lines.back(), c.reason);
    }
}

}  // namespace
}  // namespace tavrel
