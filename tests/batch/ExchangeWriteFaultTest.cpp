// Every file the exchange commands write, with each write, flush, close and
// rename failing in turn: the old files stay whole, or the new ones are all
// there; the failure is reported with the file and the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/WriteFaultSweep.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;
using testing::FailingFileOperations;
using testing::WriteFault;

// Reads the whole file as bytes. A file that cannot be opened yields an empty string, and the
// success branch below rejects an empty string.
std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Rewinds the temporary file, reads it to the end and closes it, so each stream handed to the tool
// is read once and must not be used afterwards.
std::string readBack(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

// Every file below the directory, with its path relative to it.
std::vector<std::string> filesBelow(const fs::path& directory) {
    // Walks into subdirectories such as "c" and lists regular files only. The list is sorted so
    // that two listings compare equal whatever order the directory yields, and any leftover
    // temporary file or lost target shows up as a difference.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), directory).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One parametrised case: the tool's arguments and every file it must replace as a group.
struct Command {
    const char* what;
    std::vector<std::string> arguments;  // "@" is the heating example, "./NAME" a file in the test's directory
    std::vector<std::string> targets;    // written together, relative to the directory
};

// Lets gtest show a case by its short name rather than by its bytes.
void PrintTo(const Command& command, std::ostream* out) { *out << command.what; }

class ExchangeWriteFaultTest : public ::testing::TestWithParam<Command> {};

TEST_P(ExchangeWriteFaultTest, OldFilesStayWholeOrTheNewOnesAreAllThere) {
    const Command& command = GetParam();
    testing::TempDirectory directory;
    directory.writeFile("heat.fcl", R"(FUNCTION_BLOCK HEAT
VAR_INPUT A : REAL; END_VAR
VAR_OUTPUT Y : REAL; END_VAR
FUZZIFY A RANGE := (0 .. 10); TERM LOW := (0, 1) (10, 0); END_FUZZIFY
DEFUZZIFY Y RANGE := (0 .. 1); TERM ON := 1; METHOD : COGS; DEFAULT := NC; END_DEFUZZIFY
RULEBLOCK R AND : MIN; RULE 1 : IF A IS LOW THEN Y IS ON; END_RULEBLOCK
END_FUNCTION_BLOCK
)");
    directory.writeFile("heat.fis", R"([System]
Name='HEAT'
Type='sugeno'
NumInputs=1
NumOutputs=1
NumRules=1
AndMethod='min'
OrMethod='max'
ImpMethod='prod'
AggMethod='sum'
DefuzzMethod='wtaver'
[Input1]
Name='A'
Range=[0 10]
NumMFs=1
MF1='LOW':'trimf',[0 0 10]
[Output1]
Name='Y'
Range=[0 1]
NumMFs=1
MF1='ON':'constant',[1]
[Rules]
1, 1 (1) : 1
)");
    // The export_c case names this directory as its destination and writes both of its targets
    // into it.
    fs::create_directories(directory.path() / "c");
    std::vector<std::string> arguments;
    // Rewrites the arguments once for all sweeps. "@" becomes the heating example and "./out.fcl"
    // becomes "<temp dir>/out.fcl"; anything else passes through unchanged.
    for (const std::string& argument : command.arguments) {
        if (argument == "@") {
            arguments.push_back(TAVREL_EXAMPLES "/heating/heating.sys");
        } else {
            arguments.push_back(argument.starts_with("./") ? (directory.path() / argument.substr(2)).string() : argument);
        }
    }
    // files.failed() decides which outcome is expected below.
    testing::sweepWriteFaults([&](FailingFileOperations& files, const WriteFault& fault) {
        // Every target is reset to "old <name>" before each run, so output left by an earlier
        // successful run cannot pass for this one, and the listing taken next already includes
        // every target.
        for (const std::string& target : command.targets) directory.writeFile(target, "old " + target);
        const std::vector<std::string> before = filesBelow(directory.path());
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        // The trailing slash makes the directory argument usable as a path prefix, and the failing
        // file operations replace the real ones for this run.
        const int status = runBatchTool(arguments, "tvrsim", directory.path().string() + "/", out, err, files);
        readBack(out);
        const std::string errors = readBack(err);
        // Holds in both outcomes: no temporary file is left behind and no target is removed.
        EXPECT_EQ(filesBelow(directory.path()), before) << "a file came or went";
        // When the injected fault fired, the tool must fail and name both the system error text of
        // that fault and a path inside the test directory.
        if (files.failed()) {
            EXPECT_EQ(status, BatchRun::FAILED);
            EXPECT_NE(errors.find(std::strerror(fault.error)), std::string::npos) << errors;
            EXPECT_NE(errors.find(directory.path().string()), std::string::npos) << errors;
            // Every target keeps its old text, so export_c must not replace one header or source
            // file without the other.
            for (const std::string& target : command.targets)
                EXPECT_EQ(contentsOf(directory.path() / target), "old " + target);
        } else {
            // Without a fault, every target must hold new, non-empty text.
            EXPECT_EQ(status, BatchRun::SUCCESS) << errors;
            for (const std::string& target : command.targets) {
                const std::string written = contentsOf(directory.path() / target);
                EXPECT_TRUE(!written.empty() && written != "old " + target) << target;
            }
        }
    });
}

// The suite is named by each case's "what", so a failure names the command.
INSTANTIATE_TEST_SUITE_P(
    Commands, ExchangeWriteFaultTest,
    ::testing::Values(Command{"export_fcl", {"--export-fcl", "HEATCTL", "./out.fcl", "@"}, {"out.fcl"}},
                      Command{"import_fcl", {"--import-fcl", "./heat.fcl", "./out.seg"}, {"out.seg"}},
                      Command{"export_fis", {"--export-fis", "HEATCTL", "./out.fis", "@"}, {"out.fis"}},
                      Command{"import_fis", {"--import-fis", "./heat.fis", "./out.seg"}, {"out.seg"}},
                      Command{"export_c", {"--export-c", "HEATCTL", "./c", "@"}, {"c/HEATCTL.h", "c/HEATCTL.c"}},
                      Command{"surface", {"--surface", "HEATCTL.CHANGE:HEATCTL.ERROR,HEATCTL.TREND", "./s.png", "--grid", "11", "@"},
                              {"s.png"}}),
    [](const auto& info) { return std::string(info.param.what); });

// A device that is always full: each command says so and the device stays.
TEST(ExchangeFullDeviceTest, EveryCommandReportsAFullDeviceAndLeavesItAsItWas) {
    // Systems without this always-full device skip the test rather than fail it.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    testing::TempDirectory directory;
    // An empty placeholder whose path is kept; the export just below overwrites it so that the
    // import command has a real FCL file to read.
    const std::string fcl = directory.writeFile("heat.fcl", "");
    const std::string heating = TAVREL_EXAMPLES "/heating/heating.sys";
    // Runs the tool; its standard error.
    const auto run = [&directory](const std::vector<std::string>& arguments, int& status) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        status = runBatchTool(arguments, "tvrsim", directory.path().string() + "/", out, err);
        readBack(out);
        return readBack(err);
    };
    int status = 0;
    run({"--export-fcl", "HEATCTL", fcl, heating}, status);
    // If the export failed there would be no input for the import case, so the test stops here.
    ASSERT_EQ(status, BatchRun::SUCCESS);
    const std::vector<std::string> commands[] = {
        {"--export-fcl", "HEATCTL", "/dev/full", heating},
        {"--import-fcl", fcl, "/dev/full"},
        {"--export-fis", "HEATCTL", "/dev/full", heating},
        {"--surface", "HEATCTL.CHANGE:HEATCTL.ERROR,HEATCTL.TREND", "/dev/full", "--grid", "11", heating},
    };
    for (const std::vector<std::string>& arguments : commands) {
        SCOPED_TRACE(arguments[0]);
        const std::string errors = run(arguments, status);
        EXPECT_EQ(status, BatchRun::FAILED);
        // The message must read "/dev/full: write error: " followed by the text for ENOSPC.
        EXPECT_NE(errors.find(std::string("/dev/full: write error: ") + std::strerror(ENOSPC)), std::string::npos)
            << errors;
        // The device must still be a character device, not replaced by a regular file renamed over
        // it.
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
}

}  // namespace
}  // namespace tavrel
