// The exchange commands of the built tvrsim: files written whole or not at all.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

// Each test starts in its own empty temporary directory. files() lists that directory so tests can
// check that no partial or temporary file is left behind.
class ExchangeCommandsTest : public ::testing::Test {
protected:
    // Runs tvrsim in the temporary directory; returns the exit status, keeps standard error.
    int run(const std::string& arguments) {
        // The command runs through the shell inside the temporary directory, so relative names in
        // the arguments land there. Standard output and standard error go to files that are read
        // and then deleted, so they never show up in files().
        const std::string command = "cd '" + directory.path().string() + "' && '" TVRSIM_PATH "' " + arguments +
                                    " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        errors = read("stderr.txt");
        std::filesystem::remove(directory.path() / "stdout.txt");
        std::filesystem::remove(directory.path() / "stderr.txt");
        // A process that did not exit normally gives -1, which differs from the tool's own
        // statuses 0, 1 and 2.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string read(const std::string& name) const {
        // Binary mode keeps bytes such as the PNG signature unchanged. A missing file reads as
        // empty.
        std::ifstream in(directory.path() / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Names of the files in the directory, sorted, blank-separated.
    std::string files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
        return joined;
    }

    // Quoted because it is pasted into a shell command.
    static constexpr const char* HEATING = "'" TAVREL_EXAMPLES "/heating/heating.sys'";
    testing::TempDirectory directory;
    std::string errors;
};

TEST_F(ExchangeCommandsTest, ExportedFclImportsToASegmentThatLoads) {
    ASSERT_EQ(run(std::string("--export-fcl HEATCTL heat.fcl ") + HEATING), 0) << errors;
    // rfind at position 0 succeeds only if the file starts with this line.
    EXPECT_EQ(read("heat.fcl").rfind("// Segment HEATCTL written as FCL", 0), 0u);
    // The export leaves out the PRE_PROCESSING section, with a warning, yet the imported segment
    // must still pass --check.
    EXPECT_NE(errors.find("tvrsim: warning: HEATCTL: left out of heat.fcl: PRE_PROCESSING section"), std::string::npos)
        << errors;
    ASSERT_EQ(run("--import-fcl heat.fcl heat.seg"), 0) << errors;
    EXPECT_EQ(run("--check heat.seg"), 0) << errors;
    EXPECT_EQ(files(), "heat.fcl heat.seg");
}

TEST_F(ExchangeCommandsTest, ExportedFisImportsToASegmentThatLoads) {
    ASSERT_EQ(run(std::string("--export-fis HEATCTL heat.fis ") + HEATING), 0) << errors;
    EXPECT_NE(read("heat.fis").find("[System]\nName='HEATCTL'\nType='sugeno'"), std::string::npos) << read("heat.fis");
    EXPECT_NE(errors.find("tvrsim: warning: HEATCTL: left out of heat.fis: PRE_PROCESSING section"), std::string::npos)
        << errors;
    ASSERT_EQ(run("--import-fis heat.fis heat.seg"), 0) << errors;
    EXPECT_EQ(run("--check heat.seg"), 0) << errors;
    EXPECT_EQ(files(), "heat.fis heat.seg");
}

// Every error of the file, each with its line; no segment file.
TEST_F(ExchangeCommandsTest, BadFisIsRefusedWithEachLineAndReason) {
    directory.writeFile("bad.fis", "[System]\nName='x'\nType='mamdani'\nAndMethod='prod'\nOrMethod='max'\n"
                                   "ImpMethod='min'\nAggMethod='max'\nDefuzzMethod='mom'\n");
    EXPECT_EQ(run("--import-fis bad.fis out.seg"), 1);
    // The run reports every unsupported line, not just the first, each with its line number.
    for (const char* line : {"tvrsim: bad.fis:4: AndMethod prod is not supported (min only)\n",
                             "tvrsim: bad.fis:6: ImpMethod min is not supported", "tvrsim: bad.fis:7: AggMethod max is not supported",
                             "tvrsim: bad.fis:8: DefuzzMethod mom is not supported"}) {
        EXPECT_NE(errors.find(line), std::string::npos) << line << "\n" << errors;
    }
    // A failed import writes no segment file.
    EXPECT_EQ(files(), "bad.fis");
}

TEST_F(ExchangeCommandsTest, ExportCWritesHeaderAndSourceIntoTheDirectory) {
    ASSERT_EQ(run(std::string("--export-c HEATCTL out/c ") + HEATING), 0) << errors;
    EXPECT_NE(read("out/c/HEATCTL.h").find("int HEATCTL_cycle(HEATCTL_state* s, float delta_time"), std::string::npos);
    EXPECT_NE(read("out/c/HEATCTL.c").find("#include \"HEATCTL.h\""), std::string::npos);
    // Only out is at the top level. The export created out/c, holding the header and the source.
    EXPECT_EQ(files(), "out");
}

TEST_F(ExchangeCommandsTest, SurfaceWritesAPng) {
    // The surface spec is OUTPUT:INPUT1,INPUT2. The lowercase heatctl.trend shows that names match
    // in any case.
    ASSERT_EQ(run(std::string("--surface HEATCTL.CHANGE:HEATCTL.ERROR,heatctl.trend s.png --grid 21 ") + HEATING), 0)
        << errors;
    EXPECT_EQ(read("s.png").substr(0, 4), "\x89PNG");
    EXPECT_EQ(files(), "s.png");
}

TEST_F(ExchangeCommandsTest, SurfaceRefusesWhatItCannotDraw) {
    struct Case {
        const char* spec;
        const char* message;
    };
    // Each malformed or impossible spec is a usage error with status 2, and the message names the
    // problem.
    for (const Case& c : {Case{"HEATCTL.CHANGE", "takes SEG.OUT:SEG.IN1,SEG.IN2"},
                          Case{"HEATCTL.CHANGE:HEATCTL.ERROR,ROOM.HEATER", "in one segment"},
                          Case{"HEATCTL.HEATER:HEATCTL.ERROR,HEATCTL.TREND", "not an output of rules"},
                          Case{"HEATCTL.CHANGE:HEATCTL.ERROR,HEATCTL.ERROR", "two different inputs"},
                          Case{"HEATCTL.CHANGE:HEATCTL.ERROR,HEATCTL.NOPE", "has no variable 'NOPE'"},
                          Case{"HEATCTL.CHANGE:HEATCTL.ERROR,TREND", "is not SEG.VAR"}}) {
        EXPECT_EQ(run(std::string("--surface ") + c.spec + " s.png " + HEATING), 2) << c.spec;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.spec << ": " << errors;
    }
    EXPECT_EQ(run(std::string("--surface HEATCTL.CHANGE:HEATCTL.ERROR,HEATCTL.TREND s.png --grid 1 ") + HEATING), 2);
    // Putting --grid before the image name leaves --surface with only one of its two values.
    EXPECT_EQ(run(std::string("--surface HEATCTL.CHANGE:HEATCTL.ERROR,HEATCTL.TREND --grid 5 s.png ") + HEATING), 2);
    EXPECT_NE(errors.find("needs two values"), std::string::npos) << errors;
    // No image is left after any refused run.
    EXPECT_EQ(files(), "");
}

TEST_F(ExchangeCommandsTest, UnknownSegmentIsABadUsage) {
    EXPECT_EQ(run(std::string("--export-fcl NOSUCH x.fcl ") + HEATING), 2);
    EXPECT_NE(errors.find("unknown segment 'NOSUCH'"), std::string::npos) << errors;
    EXPECT_EQ(files(), "");
}

TEST_F(ExchangeCommandsTest, BadFclLeavesNoFileAndKeepsAnOldOne) {
    directory.writeFile("bad.fcl", "FUNCTION_BLOCK x\nVAR_INPUT\n  A : REAL;\n\x01\x02\nEND_VAR\n");
    EXPECT_EQ(run("--import-fcl bad.fcl out.seg"), 1);
    EXPECT_NE(errors.find("tvrsim: bad.fcl:4: unexpected byte 0x01"), std::string::npos) << errors;
    EXPECT_EQ(files(), "bad.fcl");

    // An existing target keeps its old contents when the import fails.
    directory.writeFile("out.seg", "old contents");
    EXPECT_EQ(run("--import-fcl bad.fcl out.seg"), 1);
    EXPECT_EQ(read("out.seg"), "old contents");
    EXPECT_EQ(files(), "bad.fcl out.seg");
}

TEST_F(ExchangeCommandsTest, UnwritableTargetIsReported) {
    ASSERT_EQ(run(std::string("--export-fcl HEATCTL heat.fcl ") + HEATING), 0) << errors;
    EXPECT_EQ(run("--import-fcl heat.fcl no/such/dir/heat.seg"), 1);
    // A target in a missing directory is refused, and so is a missing input. Neither leaves a
    // file.
    EXPECT_NE(errors.find("tvrsim: no/such/dir/heat.seg: cannot create a file in its directory: "), std::string::npos) << errors;
    EXPECT_EQ(run("--import-fcl missing.fcl heat.seg"), 1);
    EXPECT_NE(errors.find("cannot open missing.fcl"), std::string::npos) << errors;
    EXPECT_EQ(files(), "heat.fcl");
}

}  // namespace
}  // namespace tavrel
