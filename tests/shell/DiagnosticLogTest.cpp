/*
 * Tests DiagnosticLog against a real file in a temporary directory. The cases cover: writing
 * nothing while off, restart versus append, literal message text, paths that cannot be opened, and
 * injected write faults. Each log gets a fixed memory reader, so the header line of a new block is
 * exact: 1234567 becomes "Memory left=1234.567000" and 1000 becomes "Memory left=1.000000".
 */
#include "shell/DiagnosticLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/CollectingMessageSink.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/WriteFaultSweep.h"

namespace tavrel {
namespace {

class DiagnosticLogTest : public ::testing::Test {
protected:
    std::string fileName() const { return (directory.path() / "tvrdiag.log").string(); }
    DiagnosticLog makeLog() const {
        // The lambda is the memory reader whose value the header of each new block shows; a
        // constant keeps the expected text exact.
        return DiagnosticLog(fileName(), [] { return uint64_t{1234567}; });
    }
    // Reads the whole file back; if the file does not exist the stream fails and the result is the
    // empty string.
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
    // A message whose second argument is true starts a block. With restart, each new block empties
    // the file first, so only the block begun by "second" survives; with append, both blocks stay.
    constexpr Case CASES[] = {
        {true, "Memory left=1234.567000\nsecond\nmore\n"},
        {false, "Memory left=1234.567000\nfirst\nMemory left=1234.567000\nsecond\nmore\n"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.restart ? "restart" : "append");
        // Without this removal, the append case would also see the restart case's file.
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
    // A message that starts no block appends even in restart mode, and its text is written as is,
    // with "%" sequences left alone.
    log.diagMessage("100% done %s", false);
    EXPECT_EQ(contents(), "earlier\n100% done %s\n");
}

TEST_F(DiagnosticLogTest, AnUnopenableFileDropsTheMessage) {
    DiagnosticLog log((directory.path() / "missing" / "tvrdiag.log").string(),
                      [] { return uint64_t{0}; });
    log.setDiagLog(true, true);
    log.diagMessage("lost", true);
    // The missing directory must not be created.
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "missing"));

    // A path that names a directory cannot be opened as a file, so the message is dropped and the
    // directory stays.
    DiagnosticLog onADirectory(directory.path().string(), [] { return uint64_t{0}; });
    onADirectory.setDiagLog(true, false);
    onADirectory.diagMessage("lost", false);
    EXPECT_TRUE(std::filesystem::is_directory(directory.path()));
}

// Each write, flush, close and rename failing in turn: every message the
// log says it wrote is in the file once and whole, the others left no
// trace, and each run of failures was reported once.
TEST_F(DiagnosticLogTest, EveryWriteFailureIsReportedAndLeavesNoPartOfAnEntry) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "append");
        // sweepWriteFaults runs the body once per fault, with the failing file operations to hand
        // to the log and the fault whose error number each report must name.
        testing::sweepWriteFaults([&](testing::FailingFileOperations& files, const testing::WriteFault& fault) {
            // Every run starts from the same one-line file, so the expected text can start from
            // it.
            directory.writeFile("tvrdiag.log", "earlier\n");
            testing::CollectingMessageSink console;
            DiagnosticLog log(fileName(), [] { return uint64_t{1000}; }, files);
            log.reportFailuresTo(&console);
            log.setDiagLog(true, restart);
            std::string expected = "earlier\n";
            int failureRuns = 0;
            bool failing = false;
            for (const auto& [text, newBlock] : {std::pair{"first", true}, std::pair{"second", false},
                                                 std::pair{"third", true}, std::pair{"fourth", false}}) {
                const std::string entry = (newBlock ? "Memory left=1.000000\n" : "") + std::string(text) + "\n";
                if (log.diagMessage(text, newBlock)) {
                    // A successful new block in restart mode replaces all earlier text; any other
                    // success appends. For example, with first failing and second, third and
                    // fourth succeeding, the result is "Memory left=1.000000\nthird\nfourth\n".
                    expected = (newBlock && restart ? "" : expected) + entry;
                    failing = false;
                } else {
                    // Consecutive failures form one run, and only a success ends it, so the
                    // console gets one line per run, not per failed message.
                    failureRuns += failing ? 0 : 1;
                    failing = true;
                }
            }
            EXPECT_EQ(contents(), expected);
            ASSERT_EQ(static_cast<int>(console.lines.size()), failureRuns);
            for (const std::string& line : console.lines) {
                // rfind at position 0 returning 0 checks that the line starts with this prefix.
                EXPECT_EQ(line.rfind("Cannot write the diagnostic log: " + fileName() + ": ", 0), 0u) << line;
                EXPECT_NE(line.find(std::strerror(fault.error)), std::string::npos) << line;
            }
        });
    }
}

TEST_F(DiagnosticLogTest, AFullDeviceIsReportedOnce) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    testing::CollectingMessageSink console;
    DiagnosticLog log("/dev/full", [] { return uint64_t{0}; });
    log.reportFailuresTo(&console);
    log.setDiagLog(true, true);
    EXPECT_FALSE(log.diagMessage("one", true));
    EXPECT_FALSE(log.diagMessage("two", false));
    // Both writes to /dev/full fail with ENOSPC, and no success comes between them, so they form
    // one run and give one line; the device itself must still be a character file afterwards.
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0], std::string("Cannot write the diagnostic log: /dev/full: write error: ") + std::strerror(ENOSPC));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace tavrel
