#include "shell/DiagnosticLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

class DiagnosticLogTest : public ::testing::Test {
protected:
    std::string fileName() const { return (directory.path() / "tvrdiag.log").string(); }
    DiagnosticLog makeLog() const {
        return DiagnosticLog(fileName(), [] { return uint64_t{1234567}; });
    }
    std::string contents() const {
        std::ifstream in(fileName());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing::TempDirectory directory;
};

TEST_F(DiagnosticLogTest, OffWritesNothingAndCreatesNoFile) {
    DiagnosticLog log = makeLog();
    EXPECT_FALSE(log.diagLogEnabled());
    log.diagMessage("first", true);
    log.diagMessage("second", false);
    EXPECT_FALSE(std::filesystem::exists(fileName()));
}

TEST_F(DiagnosticLogTest, RestartKeepsOnlyTheLastBlockAndAppendKeepsAll) {
    struct Case {
        bool restart;
        const char* expected;
    };
    constexpr Case CASES[] = {
        {true, "Memory left=1234.567000\nsecond\nmore\n"},
        {false, "Memory left=1234.567000\nfirst\nMemory left=1234.567000\nsecond\nmore\n"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.restart ? "restart" : "append");
        std::filesystem::remove(fileName());
        DiagnosticLog log = makeLog();
        log.setDiagLog(true, c.restart);
        EXPECT_TRUE(log.diagLogEnabled());
        log.diagMessage("first", true);
        log.diagMessage("second", true);
        log.diagMessage("more", false);
        EXPECT_EQ(contents(), c.expected);
    }
}

TEST_F(DiagnosticLogTest, AMessageOutsideANewBlockNeverEmptiesTheFileNorNamesTheMemory) {
    directory.writeFile("tvrdiag.log", "earlier\n");
    DiagnosticLog log = makeLog();
    log.setDiagLog(true, true);
    log.diagMessage("100% done %s", false);
    EXPECT_EQ(contents(), "earlier\n100% done %s\n");
}

TEST_F(DiagnosticLogTest, AnUnopenableFileDropsTheMessage) {
    DiagnosticLog log((directory.path() / "missing" / "tvrdiag.log").string(),
                      [] { return uint64_t{0}; });
    log.setDiagLog(true, true);
    log.diagMessage("lost", true);
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "missing"));

    DiagnosticLog onADirectory(directory.path().string(), [] { return uint64_t{0}; });
    onADirectory.setDiagLog(true, false);
    onADirectory.diagMessage("lost", false);
    EXPECT_TRUE(std::filesystem::is_directory(directory.path()));
}

}  // namespace
}  // namespace tavrel
