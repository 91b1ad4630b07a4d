/*
 * Checks that InterruptCleanup's process-wide table of live entries lets an interrupt undo
 * half-done OutputFile work. For a replacing file, the temporary file is removed and the target is
 * kept. For an append, the file is cut back to its earlier length. Finished, abandoned and
 * destroyed files leave nothing in the table. The fixture clears the shared table before and after
 * each test. The signal cases fork a child that installs the handlers and raises the signal. The
 * parent then checks that the child died by that same signal and looks at what it left on disk and
 * on standard error.
 */
#include "core/InterruptCleanup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/OutputFile.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;

// Every test starts and ends with an empty table, because the table is shared by the whole
// process: leftover entries would be counted or undone by the next test.
class InterruptCleanupTest : public ::testing::Test {
protected:
    void SetUp() override { InterruptCleanup::clear(); }
    void TearDown() override { InterruptCleanup::clear(); }

    testing::TempDirectory directory;
};

TEST_F(InterruptCleanupTest, AnInterruptRemovesTheTemporaryFileAndKeepsTheTarget) {
    const std::string target = directory.writeFile("trace.csv", "whole old trace\n");
    OutputFile file;
    ASSERT_TRUE(file.open(target, OutputFile::Mode::REPLACE)) << file.error();
    // 200000 bytes is more than the buffer holds, so the temporary file really exists on disk and
    // the undo must remove an actual file, not just a name.
    ASSERT_TRUE(file.write(std::string(200000, 'x')));  // past the buffer: on the disk
    const std::string temporary = file.temporaryPath();
    ASSERT_TRUE(fs::exists(temporary));

    // Calling undoAll directly runs the same undo step the signal handlers use, without ending the
    // test process.
    InterruptCleanup::undoAll();
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(testing::fileText(target), "whole old trace\n");
}

TEST_F(InterruptCleanupTest, AnInterruptedAppendIsCutBackToTheEntriesBeforeIt) {
    const std::string log = directory.writeFile("adapt.log", "entry 1\nentry 2\n");
    OutputFile file;
    ASSERT_TRUE(file.open(log, OutputFile::Mode::APPEND)) << file.error();
    ASSERT_TRUE(file.write(std::string(100000, 'y')));  // part of an entry reached the file
    // 16 is the byte length of the two old entries ("entry 1\n" is 8 bytes, twice); a larger size
    // proves part of the new entry was on disk before the undo cut it back.
    ASSERT_GT(fs::file_size(log), 16u);

    InterruptCleanup::undoAll();
    EXPECT_EQ(testing::fileText(log), "entry 1\nentry 2\n");
}

TEST_F(InterruptCleanupTest, FinishedAndAbandonedFilesLeaveNothingToUndo) {
    const std::string target = directory.writeFile("report.txt", "old\n");
    {
        OutputFile replaced;
        ASSERT_TRUE(replaced.open(target, OutputFile::Mode::REPLACE) && replaced.write("new\n"));
        OutputFile appended;
        ASSERT_TRUE(appended.open(directory.writeFile("log.txt", "a\n"), OutputFile::Mode::APPEND));
        // Each open file holds one entry, so two open files count two; finishing them below drops
        // both.
        EXPECT_EQ(InterruptCleanup::liveEntries(), 2u);
        ASSERT_TRUE(replaced.finish() && appended.write("b\n") && appended.finish());
        EXPECT_EQ(InterruptCleanup::liveEntries(), 0u);

        OutputFile dropped;
        ASSERT_TRUE(dropped.open(target, OutputFile::Mode::REPLACE));
        // Abandoning also drops the entry; reopening the same object afterwards leaves an
        // unfinished file for its destructor at the end of the block.
        dropped.abandon();
        EXPECT_EQ(InterruptCleanup::liveEntries(), 0u);
        ASSERT_TRUE(dropped.open(target, OutputFile::Mode::REPLACE));
    }  // an unfinished file given up by its destructor
    EXPECT_EQ(InterruptCleanup::liveEntries(), 0u);

    // What is undone after that touches none of the files written.
    InterruptCleanup::undoAll();
    EXPECT_EQ(testing::fileText(target), "new\n");
    EXPECT_EQ(testing::fileText(directory.path() / "log.txt"), "a\nb\n");
}

TEST_F(InterruptCleanupTest, AFullTableStillWritesTheFilesItCannotNote) {
    std::vector<std::unique_ptr<InterruptCleanup::Entry>> held;
    // Entries held here fill every slot of the table before the file opens, so the open has no
    // room to note itself and must still write the file.
    for (std::size_t i = 0; i < InterruptCleanup::CAPACITY; ++i) {
        held.push_back(std::make_unique<InterruptCleanup::Entry>());
        // These paths are never created, so the held entries refer to nothing in the directory.
        held.back()->removeFile((directory.path() / ("never-made-" + std::to_string(i))).string());
    }
    const std::string target = (directory.path() / "late.txt").string();
    OutputFile file;
    ASSERT_TRUE(file.open(target, OutputFile::Mode::REPLACE) && file.write("late\n") && file.finish()) << file.error();
    EXPECT_EQ(testing::fileText(target), "late\n");
    // The count is exactly the held entries: the late file added none that stayed behind.
    EXPECT_EQ(InterruptCleanup::liveEntries(), InterruptCleanup::CAPACITY);
}

// In a child process: the handlers undo the entries, and the program ends
// as the signal ends it.
TEST_F(InterruptCleanupTest, TheSignalHandlersUndoAndEndWithTheSignal) {
    for (const int signal : {SIGINT, SIGTERM}) {
        const std::string target = directory.writeFile("out.csv", "kept\n");
        std::string temporary;
        // Forking lets the signal end only the child; the parent reads the exit status and the
        // files it left.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            InterruptCleanup::installSignalHandlers();
            OutputFile file;
            // Exit code 3 marks a setup failure and 4 a signal that returned, so neither can be
            // mistaken for death by the signal.
            if (!file.open(target, OutputFile::Mode::REPLACE) || !file.write(std::string(100000, 'z'))) _exit(3);
            std::raise(signal);
            _exit(4);  // not reached: the signal ends the process
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WIFSIGNALED and WTERMSIG check that, after undoing, the child ended by the raised signal
        // itself and not by an exit call.
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal << ", status " << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(testing::fileText(target), "kept\n");
        // Only out.csv remains, so the temporary file written through the buffer was removed by
        // the handler.
        EXPECT_EQ(directory.fileNames(), std::vector<std::string>{"out.csv"}) << "signal " << signal;
    }
}

// The note shown when the signal comes is written to standard error, with
// a newline, before the program ends: the newer of two; none once that one
// is dropped (it took the older one's place).
TEST_F(InterruptCleanupTest, AnInterruptWritesTheLivingNote) {
    // Each case names the scenario, whether the newer note is destroyed before the signal, and the
    // exact text expected in the redirected standard error.
    struct Case {
        const char* name;
        bool dropFirst;
        const char* written;
    };
    const Case cases[] = {
        {"the newer of two notes", false, "scoring iterations 17 to 32\n"},
        {"none after the newer was dropped", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string errors = directory.writeFile("errors.txt", "");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Standard error is redirected to a file so the parent can read exactly what the
            // handler wrote.
            if (!std::freopen(errors.c_str(), "w", stderr)) _exit(3);
            InterruptCleanup::installSignalHandlers();
            // The older note stays alive in both cases; the empty expectation in the second case
            // shows it is not written once the newer note is gone.
            const InterruptCleanup::Note loading("loading");
            auto scoring = std::make_unique<InterruptCleanup::Note>("scoring iterations 17 to 32\n");
            if (c.dropFirst) scoring.reset();
            std::raise(SIGTERM);
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(testing::fileText(errors), c.written);
    }
}

}  // namespace
}  // namespace tavrel
