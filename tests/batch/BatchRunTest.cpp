/*
 * Runs the batch simulator in-process through runBatchTool, using a small two-segment system
 * written to a temporary directory. That directory is also passed as the program directory. Each
 * test checks the exit status, the CSV trace on the output stream and the messages on the error
 * stream. The fixture's run catches both streams in temporary files, and lastLine picks out the
 * final trace row. The tests cover the order initialization, preset, --set; name and range errors;
 * settings files; and write failures from FailingFileOperations, /dev/full and a small mounted
 * file system, after each of which the old output file must survive whole.
 */
#include "batch/BatchRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/FailingFileOperations.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/WriteFaultSweep.h"

namespace tavrel {
namespace {

// Plant sets GAIN to 1 on initialization, has two presets for GAIN, and adds GAIN to SPEED after
// each step, so three steps with GAIN 1 bring SPEED to 3. Meter reads SPEED and has an INOUT
// LEVEL, which appears as both a LEVEL and a LEVEL.out column.
constexpr std::string_view SYSTEM = R"(
SIM_SEGMENT Plant
OUT SPEED (0, 128)
LOCAL GAIN (0, 16)
PRESET GAIN = 2 ; END
PRESET GAIN = 4 ; END
INITIALIZATION
  GAIN = 1 ;
POST_PROCESSING
  SPEED = SPEED + GAIN ;
END
END Plant
SEGMENT Meter
IN SPEED (0, 128)
INOUT LEVEL (0, 8)
END Meter
)";

// Runs the tool in-process with its output and errors caught.
class BatchRunTest : public ::testing::Test {
protected:
    // Each call gets fresh temporary files and overwrites output and errors, so a test must check
    // them after every call. The directory path plus '/' is passed as the program directory, which
    // is where tvr.cfg is found without -c.
    int run(std::vector<std::string> arguments) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status = runBatchTool(arguments, "tvrsim", directory.path().string() + "/", out, err);
        output = read(out);
        errors = read(err);
        return status;
    }
    static std::string read(std::FILE* file) {
        // Rewinds first because writing left the position at the end. The file is closed here, so
        // the caller must not use the handle afterwards.
        std::rewind(file);
        std::string text;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, file) != nullptr) text += buffer;
        std::fclose(file);
        return text;
    }
    std::string lastLine() const {
        // Skips trailing newlines, then takes the text after the previous newline. For "a\nb\n",
        // end is 2 and the earlier newline is at 1, giving "b". For one line, rfind returns npos,
        // and npos + 1 wraps to 0, so the whole line is returned.
        const std::size_t end = output.find_last_not_of('\n');
        return output.substr(output.rfind('\n', end) + 1, end - output.rfind('\n', end));
    }

    testing::TempDirectory directory;
    // Members are initialized in declaration order, so directory exists before writeFile is called
    // on it. Every test therefore starts with system.sys in place.
    std::string system = directory.writeFile("system.sys", SYSTEM);
    std::string output;
    std::string errors;
};

TEST_F(BatchRunTest, RunsInitializationThenPresetThenSettings) {
    struct Case {
        std::vector<std::string> options;
        const char* lastRow;
    };
    // Rows are step, time, then the columns in header order. Three steps at the default increment
    // of 0.06 give time 0.18. Preset 1 sets GAIN to 4, giving SPEED 12. A --set applied after the
    // preset makes GAIN 0.5, giving 1.5. SPEED set to 50 gives 53 after three steps. Increment 0.5
    // gives time 1.5.
    const Case cases[] = {
        {{}, "3,0.18,3,1,3,0,0"},
        {{"-p", "1"}, "3,0.18,12,4,12,0,0"},
        {{"-p", "1", "-s", "Plant.GAIN=0.5"}, "3,0.18,1.5,0.5,1.5,0,0"},
        {{"-s", "plant.speed=50"}, "3,0.18,53,1,53,0,0"},  // names in any case
        {{"-s", "0.GAIN=3"}, "3,0.18,9,3,9,0,0"},           // a segment by its index
        {{"-i", "0.5"}, "3,1.5,3,1,3,0,0"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"-n", "3"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(system);
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_EQ(run(arguments), BatchRun::SUCCESS) << errors;
        EXPECT_EQ(lastLine(), c.lastRow);
    }
}

TEST_F(BatchRunTest, HeaderNamesEveryColumn) {
    ASSERT_EQ(run({"-n", "0", system}), BatchRun::SUCCESS);
    // With zero steps only the header is written. Each segment's variables get columns named
    // SEGMENT.VARIABLE.
    EXPECT_EQ(output, "step,time,Plant.SPEED,Plant.GAIN,Meter.SPEED,Meter.LEVEL,Meter.LEVEL.out\n");
}

TEST_F(BatchRunTest, BadNamesInOptionsAreUsageErrors) {
    struct Case {
        std::vector<std::string> options;
        const char* message;
    };
    // Index 5 names no segment, since there are two. Preset 2 lies past the two presets, 0 and 1.
    // Every refusal comes before any trace row, so output stays empty.
    const Case cases[] = {
        {{"-s", "Pump.SPEED=1"}, "tvrsim: unknown segment 'Pump' in --set\n"},
        {{"-s", "5.SPEED=1"}, "tvrsim: unknown segment '5' in --set\n"},
        {{"-s", "Plant.TORQUE=1"}, "tvrsim: segment Plant has no variable 'TORQUE'\n"},
        {{"-s", "Plant.SPEED=150"}, "tvrsim: value 150 is outside the range 0 to 128 of Plant.SPEED\n"},
        {{"-p", "2"}, "tvrsim: no segment has preset 2 (presets count from 0)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back(system);
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_EQ(run(arguments), BatchRun::BAD_USAGE);
        EXPECT_TRUE(errors.ends_with(c.message)) << errors;
        EXPECT_EQ(output, "");
    }
}

TEST_F(BatchRunTest, CheckOnlyLoads) {
    EXPECT_EQ(run({"--check", system}), BatchRun::SUCCESS);
    EXPECT_EQ(output, "");
    // Notices of the loader go to the error stream too.
    EXPECT_EQ(errors, "Parsing file: " + system + "\nNo assignment to OUT variable LEVEL \n");
}

TEST_F(BatchRunTest, SourceErrorsArePrecededByTheirPlace) {
    // The third line holds an unknown key. It is reported as file:line:column, followed by the
    // source line and a caret under column 3.
    const std::string broken = directory.writeFile("broken.sys", "SEGMENT Bad\nIN X (0, 1)\n  BOGUS\nEND Bad\n");
    EXPECT_EQ(run({broken}), BatchRun::FAILED);
    EXPECT_EQ(output, "");
    EXPECT_EQ(errors, "Parsing file: " + broken + "\n" + broken +
                          ":3:3: error: Invalid key name\n"
                          "  BOGUS\n"
                          "  ^\n"
                          "    Error Invalid key name\n");
}

TEST_F(BatchRunTest, EveryFailureAndWarningNamesItsPlace) {
    struct Case {
        const char* text;
        int status;
        const char* message;  // after the file name
    };
    // The first text only warns, so --check still succeeds. The second fails. Both messages carry
    // file:line:column, the source line and a caret.
    const Case cases[] = {
        {"SEGMENT Odd\nLOCAL Y (0, 10)\nINITIALIZATION\nY = Y+1 ;\nEND\nEND Odd\n", BatchRun::SUCCESS,
         ":4:5: warning: Not a name or a number, read as 0\nY = Y+1 ;\n    ^\n"
         "    Warning Not a name or a number, read as 0\n"},
        {"SEGMENT\n", BatchRun::FAILED,
         ":1:1: error: Syntax Error: segment name expected\nSEGMENT\n^\n"
         "    Error Syntax Error: segment name expected\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string file = directory.writeFile("odd.sys", c.text);
        EXPECT_EQ(run({"--check", file}), c.status);
        EXPECT_NE(errors.find(file + c.message), std::string::npos) << errors;
    }
}

TEST_F(BatchRunTest, SettingsFileGivesTheIncrementUnlessTheOptionDoes) {
    // The settings file sets the increment to 0.25, so step 2 is at time 0.5. Adding -i 1
    // overrides that to give time 2. Without -c, tvr.cfg in the program directory with 0.5 gives
    // time 1.
    const std::string config = directory.writeFile("my.cfg", "SIM_SCHEDULE_RATE = 0.25;\n");
    ASSERT_EQ(run({"-n", "2", "-c", config, system}), BatchRun::SUCCESS) << errors;
    EXPECT_TRUE(lastLine().starts_with("2,0.5,")) << output;
    ASSERT_EQ(run({"-n", "2", "-c", config, "-i", "1", system}), BatchRun::SUCCESS);
    EXPECT_TRUE(lastLine().starts_with("2,2,")) << output;
    // tvr.cfg in the program's directory is found without -c.
    directory.writeFile("tvr.cfg", "SIM_SCHEDULE_RATE = 0.5;\n");
    ASSERT_EQ(run({"-n", "2", system}), BatchRun::SUCCESS);
    EXPECT_TRUE(lastLine().starts_with("2,1,")) << output;
}

TEST_F(BatchRunTest, MissingFilesFail) {
    EXPECT_EQ(run({"-c", (directory.path() / "none.cfg").string(), system}), BatchRun::FAILED);
    EXPECT_NE(errors.find("cannot open settings file"), std::string::npos) << errors;
    // A directory given as the settings file is refused the same way as a missing file.
    EXPECT_EQ(run({"-c", directory.path().string(), system}), BatchRun::FAILED);  // a directory
    EXPECT_NE(errors.find("cannot open settings file"), std::string::npos) << errors;
    EXPECT_EQ(run({(directory.path() / "none.sys").string()}), BatchRun::FAILED);
    EXPECT_NE(errors.find("none.sys: error: Error opening file\n"), std::string::npos) << errors;
    // The trace is aimed into a directory that does not exist, so it cannot be written.
    EXPECT_EQ(run({"-o", (directory.path() / "no" / "t.csv").string(), system}), BatchRun::FAILED);
    EXPECT_NE(errors.find("cannot write"), std::string::npos) << errors;
}

TEST_F(BatchRunTest, CsvAndPlotGoToFiles) {
    const std::string csv = (directory.path() / "t.csv").string();
    const std::string png = (directory.path() / "t.png").string();
    ASSERT_EQ(run({"-n", "5", "-o", csv, "--plot", png, system}), BatchRun::SUCCESS) << errors;
    EXPECT_EQ(output, "");
    std::FILE* file = std::fopen(csv.c_str(), "r");
    ASSERT_NE(file, nullptr);
    const std::string trace = read(file);
    // Five steps at the default 0.06 give time 0.3 in the last row. Nothing went to the output
    // stream.
    EXPECT_TRUE(trace.ends_with("5,0.3,5,1,5,0,0\n")) << trace;
    // Only the plot's size is checked, as evidence that an image was written.
    EXPECT_TRUE(std::filesystem::file_size(png) > 100);
}

TEST_F(BatchRunTest, TheTimeColumnIsTheElapsedTimeAndDoesNotWrapAtMidnight) {
    ASSERT_EQ(run({"-n", "25", "-i", "3600", system}), BatchRun::SUCCESS) << errors;
    // At 3600 per step, step 24 is exactly 86400 and step 25 is 90000, so time keeps counting past
    // a day instead of restarting at 0.
    EXPECT_TRUE(output.find("\n24,86400,") != std::string::npos) << output;
    EXPECT_TRUE(lastLine().starts_with("25,90000,")) << lastLine();
}

TEST_F(BatchRunTest, SettingAFedInputWarnsThatTheFeedReplacesIt) {
    // Meter.SPEED is fed from Plant's SPEED output (a SIM_SEGMENT turns feedback on).
    ASSERT_EQ(run({"-n", "1", "-s", "Meter.SPEED=100", system}), BatchRun::SUCCESS) << errors;
    EXPECT_NE(errors.find("tvrsim: warning: Meter.SPEED is fed from an output of segment Plant"), std::string::npos)
        << errors;
    // Plant's SPEED after one step is 1. That value reaches Meter.SPEED in place of the 100 that
    // was set.
    EXPECT_EQ(lastLine(), "1,0.06,1,1,1,0,0");  // the feed won
    // An input nothing feeds keeps the value, without a word.
    const std::string alone = directory.writeFile("alone.seg", "SEGMENT Alone\nIN X (0, 16)\nEND Alone\n");
    ASSERT_EQ(run({"-n", "1", "-s", "Alone.X=4", alone}), BatchRun::SUCCESS) << errors;
    EXPECT_EQ(errors.find("warning"), std::string::npos) << errors;
    // alone.seg has one segment, so the row holds only step, time and X.
    EXPECT_EQ(lastLine(), "1,0.06,4");
}

TEST_F(BatchRunTest, AValueEqualToABoundIsInsideTheRange) {
    const std::string narrow = directory.writeFile("narrow.seg", "SEGMENT S\nLOCAL X (-0.7, 0.7)\nEND S\n");
    // Both bounds count as inside the range. A value just below the upper bound is accepted and
    // shown as 0.7.
    for (const char* value : {"0.7", "-0.7", "0.69999998"}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(run({"-n", "1", "-s", std::string("S.X=") + value, narrow}), BatchRun::SUCCESS) << errors;
        EXPECT_EQ(lastLine(), std::string("1,0.06,") + (value[0] == '-' ? "-0.7" : "0.7"));
    }
    // Values past the bound are refused as usage errors before anything runs.
    for (const char* value : {"0.7001", "1e300"}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(run({"-s", std::string("S.X=") + value, narrow}), BatchRun::BAD_USAGE);
        EXPECT_NE(errors.find("is outside the range"), std::string::npos) << errors;
    }
}

TEST_F(BatchRunTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    using Call = testing::FailingFileOperations::Call;
    // Each of the five file operations fails in turn with ENOSPC. old.csv is rewritten each round,
    // so every round starts from the same file.
    for (Call call : {Call::OPEN, Call::WRITE, Call::FLUSH, Call::CLOSE, Call::RENAME}) {
        SCOPED_TRACE(static_cast<int>(call));
        const std::string csv = directory.writeFile("old.csv", "old trace\n");
        testing::FailingFileOperations failing(call, ENOSPC);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const std::vector<std::string> arguments = {"-n", "3", "-o", csv, system};
        EXPECT_EQ(runBatchTool(arguments, "tvrsim", directory.path().string() + "/", out, err, failing),
                  BatchRun::FAILED);
        errors = read(err);
        // The output stream is read only so that it gets closed.
        read(out);
        EXPECT_NE(errors.find("tvrsim: cannot write the trace: " + csv + ": "), std::string::npos) << errors;
        EXPECT_NE(errors.find(std::strerror(ENOSPC)), std::string::npos) << errors;
        std::FILE* file = std::fopen(csv.c_str(), "r");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(read(file), "old trace\n");
    }
}

TEST_F(BatchRunTest, AFullDeviceBehindALinkIsReportedAndTheLinkStays) {
    // On systems that have /dev/full, every write to it fails with ENOSPC. Elsewhere the test is
    // skipped.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::filesystem::path link = directory.path() / "out";
    std::filesystem::create_symlink("/dev/full", link);
    for (const char* option : {"-o", "--plot"}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(run({"-n", "3", option, link.string(), system}), BatchRun::FAILED);
        EXPECT_NE(errors.find(std::strerror(ENOSPC)), std::string::npos) << errors;
        // The link must still be a link and /dev/full still a character device, so neither the
        // link nor its target was replaced by a regular file.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    }
}

TEST_F(BatchRunTest, HelpAndBadOptions) {
    EXPECT_EQ(run({"--help"}), BatchRun::SUCCESS);
    EXPECT_TRUE(output.starts_with("Usage: tvrsim [options] FILE...")) << output;
    EXPECT_EQ(run({"--version"}), BatchRun::SUCCESS);
    EXPECT_TRUE(std::regex_match(output, std::regex(R"(tvrsim \(Tavrel\) [0-9]+\.[0-9]+\n)"))) << output;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(run({"--steps"}), BatchRun::BAD_USAGE);
    EXPECT_TRUE(errors.starts_with("tvrsim: option -n/--steps needs a value\nUsage: tvrsim")) << errors;
    EXPECT_EQ(output, "");
}

// A program given no way to start a cluster (one built without MPI) says
// so for --mpi, as for any option it cannot follow.
TEST_F(BatchRunTest, MpiInAProgramWithoutItIsAUsageError) {
    // The run combines --adapt with --mpi, so only the missing MPI support can be the cause of the
    // refusal.
    EXPECT_EQ(run({"--adapt", "3", "--mpi", system}), BatchRun::BAD_USAGE);
    EXPECT_EQ(errors, "tvrsim: this tvrsim was built without MPI: --mpi is not available\n");
}

// Each write, flush, close and rename failing in turn: the trace and the
// plot are written whole or the old file stays; every failure is reported
// with the file and the reason.
TEST_F(BatchRunTest, EveryWriteFailureKeepsTheOldFileOrWritesTheWholeTrace) {
    for (const char* option : {"-o", "--plot"}) {
        SCOPED_TRACE(option);
        std::string whole;
        const std::string file = (directory.path() / "trace.out").string();
        // Each call first restores the old trace. whole keeps the bytes from the first run that
        // did not fail, and every later success must write the same bytes.
        testing::sweepWriteFaults([&](testing::FailingFileOperations& failing, const testing::WriteFault& fault) {
            directory.writeFile("trace.out", "old trace\n");
            std::FILE* out = std::tmpfile();
            std::FILE* err = std::tmpfile();
            const std::vector<std::string> arguments = {"-n", "3", option, file, system};
            const int status =
                runBatchTool(arguments, "tvrsim", directory.path().string() + "/", out, err, failing);
            read(out);
            errors = read(err);
            std::ifstream in(file, std::ios::binary);
            const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (failing.failed()) {
                EXPECT_EQ(status, BatchRun::FAILED);
                EXPECT_NE(errors.find(file + ": "), std::string::npos) << errors;
                EXPECT_NE(errors.find(std::strerror(fault.error)), std::string::npos) << errors;
                EXPECT_EQ(written, "old trace\n");
            } else {
                EXPECT_EQ(status, BatchRun::SUCCESS) << errors;
                if (whole.empty()) whole = written;  // the run without failures comes first
                EXPECT_EQ(written, whole);
            }
            // Counting the directory entries shows that no temporary or partial file is left after
            // any fault.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()),
                                    std::filesystem::directory_iterator()), 2);  // system.sys and trace.out
        });
    }
}

// A trace and a C export onto a file system that really fills up: reported
// with the file and the reason, the old trace whole, nothing of ours left.
TEST_F(BatchRunTest, AFileSystemThatFillsUpIsReportedAndKeepsTheOldFiles) {
    // The file system is mounted only where the environment allows it. Otherwise the test is
    // skipped.
    testing::SmallFileSystem disk(32 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
    const std::string trace = (disk.path() / "trace.csv").string();
    std::ofstream(trace) << "old trace\n";
    // 20000 trace rows are meant to exceed the space available, so the write fails partway
    // through.
    EXPECT_EQ(run({"-n", "20000", "-o", trace, system}), BatchRun::FAILED);
    EXPECT_NE(errors.find(trace + ": write error: " + std::strerror(ENOSPC)), std::string::npos) << errors;
    std::ifstream in(trace);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "old trace\n");

    // With the disk full, the C export fails. The walk below then allows only c, the filler and
    // the old trace, so no partial export files may remain.
    disk.fill();
    EXPECT_EQ(run({"--export-c", "HEATCTL", (disk.path() / "c").string(), TAVREL_EXAMPLES "/heating/heating.sys"}),
              BatchRun::FAILED);
    EXPECT_NE(errors.find(std::strerror(ENOSPC)), std::string::npos) << errors;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(disk.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "c" || name == "filler" || name == "trace.csv") << entry.path();
    }
}

}  // namespace
}  // namespace tavrel
