/*
 * Tests how AdaptFiles appends text to the adapt log, the plot data and the statistics report, and
 * how it reports file calls that fail. FailingFileOperations makes one chosen call fail. The
 * second test runs its check under each write fault that sweepWriteFaults sets up on the listed
 * calls. A failure sets failedThisRun and sends one message to the sink for each file and run, and
 * beginRun starts a new run that reports again.
 */
#include <gtest/gtest.h>

#include <string>

#include "adapt/AdaptFiles.h"
#include "settings/Settings.h"
#include "tests/support/CollectingMessageSink.h"
#include "tests/support/FailingFileOperations.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"
#include "tests/support/WriteFaultSweep.h"

namespace tavrel {
namespace {

using Call = testing::FailingFileOperations::Call;

TEST(AdaptFilesTest, AFailingCallIsReportedOncePerFileAndRunAndTheEntryIsNotWritten) {
    // Appending calls open, write and close (no flush to the device).
    const Call calls[] = {Call::OPEN, Call::WRITE, Call::CLOSE};
    // Each call kind gets its own directory, settings, sink and AdaptFiles, so a failure recorded
    // for one kind cannot carry into the next.
    for (const Call call : calls) {
        testing::TempDirectory directory;
        Settings settings;
        settings.adaptLogFile = (directory.path() / "a.log").string();
        testing::CollectingMessageSink messages;
        testing::FailingFileOperations operations(call);
        AdaptFiles files(settings, &messages, operations);
        EXPECT_FALSE(files.failedThisRun());
        // Two failing appends in the same run: the second still returns false but adds no second
        // message.
        EXPECT_FALSE(files.appendLog("entry\n")) << int(call);
        EXPECT_FALSE(files.appendLog("entry\n")) << int(call);
        EXPECT_TRUE(files.failedThisRun()) << int(call);
        ASSERT_EQ(messages.lines.size(), 1u) << int(call);
        // rfind from position 0 is a prefix test: the message must begin with the log's path
        // followed by a colon and a space.
        EXPECT_EQ(messages.lines[0].rfind(settings.adaptLogFile + ": ", 0), 0u) << messages.lines[0];
        files.beginRun();  // a new run reports it again
        EXPECT_FALSE(files.failedThisRun());
        EXPECT_FALSE(files.appendLog("entry\n"));
        EXPECT_TRUE(files.failedThisRun()) << int(call);
        EXPECT_EQ(messages.lines.size(), 2u) << int(call);
        // None of the three failed appends left any text in the log.
        EXPECT_EQ(testing::fileText(settings.adaptLogFile), "") << int(call);
    }
}

TEST(AdaptFilesTest, EveryWriteFailureLeavesNoPartOfAnEntryAndIsReportedOnce) {
    testing::TempDirectory directory;
    const std::string log = (directory.path() / "a.log").string();
    testing::sweepWriteFaults(
        [&](testing::FailingFileOperations& operations, const testing::WriteFault&) {
            // The log is rewritten before each fault, so every pass starts from the same single
            // earlier line.
            directory.writeFile("a.log", "earlier\n");
            Settings settings;
            settings.adaptLogFile = log;
            testing::CollectingMessageSink messages;
            AdaptFiles files(settings, &messages, operations);
            std::string expected = "earlier\n";
            bool failed = false;
            for (const char* entry : {"first\n", "second\n", "third\n"}) {
                // Only entries whose append succeeded are expected in the file, each one whole; a
                // failed append must add none of its bytes.
                if (files.appendLog(entry))
                    expected += entry;
                else
                    failed = true;
            }
            EXPECT_EQ(testing::fileText(log), expected);
            // However many appends fail in one pass, the sink gets at most one message.
            EXPECT_EQ(messages.lines.size(), failed ? 1u : 0u);
        },
        {Call::OPEN, Call::WRITE, Call::CLOSE});
}

TEST(AdaptFilesTest, EntriesAccumulateAndThePlotDataKeepsItsFirstName) {
    testing::TempDirectory directory;
    Settings settings;
    settings.plotDataFile = (directory.path() / "first.dat").string();
    settings.statisticReportFile = (directory.path() / "s.sta").string();
    AdaptFiles files(settings, nullptr);
    // Each value is written with four decimals, so 0.5 becomes 0.5000 and 0.125 becomes 0.1250.
    EXPECT_TRUE(files.appendPlotLine(0.5f, 0.25f, 0.125f));
    // The plot file is already open, so changing the setting does not move it: the next line still
    // goes to first.dat.
    settings.plotDataFile = (directory.path() / "second.dat").string();
    EXPECT_TRUE(files.appendPlotLine(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(testing::fileText(directory.path() / "first.dat"), "0.5000 0.2500 0.1250\n1.0000 0.5000 0.0000\n");
    files.closeAdaptFiles();  // the next line takes the name it has then
    EXPECT_TRUE(files.appendPlotLine(1.0f, 1.0f, 1.0f));
    // After closing, the plot line goes to second.dat, which holds only that one line.
    EXPECT_EQ(testing::fileText(settings.plotDataFile), "1.0000 1.0000 1.0000\n");
    // Statistics entries accumulate in one file in the order they were appended.
    EXPECT_TRUE(files.appendStatistics("one\n"));
    EXPECT_TRUE(files.appendStatistics("two\n"));
    EXPECT_EQ(testing::fileText(settings.statisticReportFile), "one\ntwo\n");
}

}  // namespace
}  // namespace tavrel
