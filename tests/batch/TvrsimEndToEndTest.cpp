// Runs the built tvrsim program on the examples and on broken input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

using Outcome = testing::CommandOutcome;

// Gives each test a fresh temporary directory, where tvrsim's standard error is collected.
class TvrsimTest : public ::testing::Test {
protected:
    // Only the program path is quoted; arguments go to the shell as they are, so callers quote
    // file names themselves, as example does. The outcome holds the exit status, standard output
    // and the text of stderr.txt.
    Outcome tvrsim(const std::string& arguments) {
        return testing::runCommand("'" TVRSIM_PATH "' " + arguments, (directory.path() / "stderr.txt").string());
    }

    // Literal concatenation yields '<examples>/name' in single quotes, so a name with a single
    // quote in it would break the command.
    static std::string example(const char* name) { return std::string("'" TAVREL_EXAMPLES "/") + name + "'"; }

    testing::TempDirectory directory;
};

// The trace as columns by header name.
std::map<std::string, std::vector<double>> parseCsv(const std::string& text) {
    // The first line is the header, split on commas into column names.
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    std::vector<std::string> names;
    std::istringstream header(line);
    for (std::string name; std::getline(header, name, ',');) names.push_back(name);
    std::map<std::string, std::vector<double>> columns;
    // Each cell goes with stod into the column named at its position; cells past the header are
    // dropped, and a cell that is not a number throws.
    while (std::getline(lines, line)) {
        std::istringstream row(line);
        std::string cell;
        for (std::size_t i = 0; std::getline(row, cell, ','); ++i) {
            if (i < names.size()) columns[names[i]].push_back(std::stod(cell));
        }
    }
    // A name that is not in the header, looked up with operator[], gives an empty column.
    return columns;
}

TEST_F(TvrsimTest, HeatingRoomSettlesAtEverySetPoint) {
    for (const char* preset : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("preset ") + preset);
        // 500 steps at each preset; the last time of 30 checks that the steps span 30 time units.
        const Outcome outcome = tvrsim(std::string("-n 500 -p ") + preset + " " + example("heating/heating.sys"));
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        auto trace = parseCsv(outcome.out);
        const std::vector<double>& temp = trace["ROOM.TEMP"];
        const std::vector<double>& setpoint = trace["ROOM.SETPOINT"];
        ASSERT_EQ(temp.size(), 500u);
        EXPECT_NEAR(trace["time"].back(), 30.0, 1e-3);
        EXPECT_GT(std::fabs(temp.front() - setpoint.front()), 3.0);  // it starts well away
        // The last 100 steps (indices 400 to 499) must stay within 0.1 of the set point; the
        // message gives the one-based step.
        for (std::size_t step = 400; step < 500; ++step) {
            ASSERT_NEAR(temp[step], setpoint[step], 0.1) << "step " << step + 1;
        }
        EXPECT_GT(trace["SCORE.EVAL_RESULT"].back(), 0.95);
        // The controller's input column equals the room's column step for step, so the controller
        // reads the room temperature of the same step and not the one before it.
        EXPECT_EQ(trace["HEATCTL.TEMP"], temp);  // fed within the same step
    }
}

TEST_F(TvrsimTest, DataTableExampleInterpolatesItsSamples) {
    const Outcome outcome = tvrsim("-n 500 " + example("datatable/heating_curve.sys"));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    auto trace = parseCsv(outcome.out);
    const std::vector<double>& outside = trace["CURVE.OUTSIDE"];
    const std::vector<double>& flow = trace["CURVE.FLOW"];
    ASSERT_EQ(flow.size(), 500u);
    // Across the run the flow temperature never rises by more than 1e-3 from one step to the next.
    for (std::size_t i = 1; i < flow.size(); ++i) ASSERT_LE(flow[i], flow[i - 1] + 1e-3) << "step " << i + 1;
    // Near each sample the curve gives the sample's flow temperature.
    const std::pair<double, double> samples[] = {{-10.0, 66.0}, {0.0, 55.0}, {10.0, 43.0}};
    // For each sample, the step whose outside temperature is nearest to it is found; on a tie the
    // earlier step is kept. The outside temperature must reach within 0.05 of the sample, and the
    // flow there must be within 0.6 of the sample's flow.
    for (const auto& [at, expected] : samples) {
        SCOPED_TRACE(at);
        std::size_t nearest = 0;
        for (std::size_t i = 0; i < outside.size(); ++i) {
            if (std::fabs(outside[i] - at) < std::fabs(outside[nearest] - at)) nearest = i;
        }
        EXPECT_NEAR(outside[nearest], at, 0.05);
        EXPECT_NEAR(flow[nearest], expected, 0.6);
    }
}

TEST_F(TvrsimTest, PlotIsWritten) {
    const std::string png = (directory.path() / "heating.png").string();
    // The trace goes to /dev/null and only the plot file is checked.
    const Outcome outcome = tvrsim("-n 50 -o /dev/null --plot '" + png + "' " + example("heating/heating.sys"));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::ifstream in(png, std::ios::binary);
    std::string signature(8, '\0');
    in.read(signature.data(), 8);
    // A missing or short file leaves the buffer zero-filled, so the comparison with the 8-byte PNG
    // signature fails.
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
}

// MID's center is 50 (code 16384), BEYOND's 120 (code 39321, beyond the
// maximum); at equal strength the output is the code (16384 + 39321) / 2 =
// 27852, which is 84.9976.
TEST_F(TvrsimTest, ACenterBeyondTheMaximumPullsTheOutputTowardIt) {
    const std::string file = directory.writeFile("beyond.seg",
                                                 "SEGMENT S\n"
                                                 "IN A (0, 1)\n"
                                                 "OUT Y (0, 100)\n"
                                                 "SYMBOL ALL OF A (0 0 1 1)\n"
                                                 "SYMBOL MID OF Y (25 50 50 75)\n"
                                                 "SYMBOL BEYOND OF Y (110 115 125 130)\n"
                                                 "IF A IS ALL THEN Y IS MID\n"
                                                 "IF A IS ALL THEN Y IS BEYOND\n"
                                                 "END S\n");
    const Outcome outcome = tvrsim("-n 2 '" + file + "'");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Both steps give the same value, so nothing carries over from one step to the next.
    EXPECT_EQ(parseCsv(outcome.out)["S.Y"], (std::vector<double>{84.9976, 84.9976}));
}

TEST_F(TvrsimTest, AnInputNamedLikeAPlainSegmentsOutputIsNamedAsNotFed) {
    const std::string source = directory.writeFile("a.seg", "SEGMENT A\nOUT SPEED (0, 100)\nEND A\n");
    const std::string reader = directory.writeFile("b.seg", "SEGMENT B\nIN SPEED (0, 100)\nEND B\n");
    const std::string warning = "Warning: A.SPEED does not feed B.SPEED (no FEEDBACK segment)\n";
    // Two plain segments, where A has an output SPEED and B has an input SPEED; the run still
    // succeeds, so this is only a warning.
    const Outcome outcome = tvrsim("-n 1 '" + source + "' '" + reader + "'");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::size_t at = outcome.err.find(warning);
    EXPECT_NE(at, std::string::npos) << outcome.err;
    // Searching again from just past the first match proves that the warning is printed only once.
    EXPECT_EQ(outcome.err.find(warning, at + 1), std::string::npos) << outcome.err;  // once
}

TEST_F(TvrsimTest, BrokenFileNamesTheErrorPlaceAndFails) {
    const std::string file = directory.writeFile("broken.sys",
                                                 "SEGMENT Broken\n"
                                                 "IN TEMP (0, 100)\n"
                                                 "OUT HEAT (0, 10)\n"
                                                 "IF TEMP IS WARM THEN HEAT IS LOW\n"
                                                 "END Broken\n");
    const Outcome outcome = tvrsim("'" + file + "'");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    // "IF TEMP IS " is 11 characters, so WARM starts at column 12, and the caret line has 11
    // spaces before the caret.
    EXPECT_NE(outcome.err.find(file + ":4:12: error: Undefined symbol\n"
                                      "IF TEMP IS WARM THEN HEAT IS LOW\n"
                                      "           ^\n"
                                      "    Error Undefined symbol\n"),
              std::string::npos)
        << outcome.err;
}

TEST_F(TvrsimTest, BadOptionsExitWithStatusTwoAndTheUsage) {
    // No arguments, a step count that is not a number, an unknown option, and -n with no value
    // each give status 2 and the usage text, with nothing on standard output.
    for (const char* arguments : {"", "--steps nine x.sys", "--frobnicate x.sys", "-n"}) {
        SCOPED_TRACE(arguments);
        const Outcome outcome = tvrsim(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("Usage: tvrsim"), std::string::npos) << outcome.err;
    }
    // A well-formed option that names a variable the segment lacks also gives status 2, with its
    // own message.
    const Outcome unknown = tvrsim("-n 1 -s ROOM.NOSUCH=1 " + example("heating/heating.sys"));
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("segment ROOM has no variable 'NOSUCH'"), std::string::npos) << unknown.err;
}

TEST_F(TvrsimTest, CheckAndHelpSucceed) {
    EXPECT_EQ(tvrsim("--check " + example("heating/heating.sys")).status, 0);
    const Outcome help = tvrsim("--help");
    EXPECT_EQ(help.status, 0);
    // The help text goes to standard output and lists the plot option.
    EXPECT_NE(help.out.find("--plot FILE.png"), std::string::npos);
}

// Every file tvrsim reads is refused with its name and the reason when it
// never ends (a device) or ends only far beyond any input (a sparse file).
TEST_F(TvrsimTest, EndlessAndHugeInputsAreRefusedWithTheirName) {
    const std::string sparse = directory.writeFile("sparse.sys", std::string(1, '\0'));
    // The file has one written byte and is extended to 1 GiB without writing data; 67108864 bytes
    // is 64 MiB, and the FCL import limit of 4194304 is 4 MiB.
    std::filesystem::resize_file(sparse, 1ull << 30);
    const std::string quotedSparse = "'" + sparse + "'";
    const std::string heating = example("heating/heating.sys");
    const std::string imported = "'" + (directory.path() / "imported.sys").string() + "'";
    const std::string tooLarge = sparse + ": too large (more than 67108864 bytes)";
    struct Case {
        std::string arguments;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"--check " + quotedSparse, tooLarge},
        {"-n 1 -c " + quotedSparse + " " + heating, tooLarge},
        {"--import-fcl " + quotedSparse + " " + imported, sparse + ": too large (more than 4194304 bytes)"},
    };
    // The device cases are added only where /dev/zero exists.
    if (std::filesystem::exists("/dev/zero")) {
        const std::vector<Case> device = {
            {"--check /dev/zero", "/dev/zero: not a regular file"},
            {"-c /dev/zero " + heating, "cannot open settings file /dev/zero: not a regular file"},
            {"--import-fcl /dev/zero " + imported, "/dev/zero: not a regular file"},
        };
        cases.insert(cases.end(), device.begin(), device.end());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = tvrsim(c.arguments);
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
        // The run itself goes on past a settings file that was read in part.
        if (!c.arguments.starts_with("-n 1 -c ")) {
            EXPECT_NE(outcome.status, 0);
        }
    }
    // A refused import leaves no output file behind.
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "imported.sys"));
    // The located line names the file once.
    const Outcome check = tvrsim("--check " + quotedSparse);
    // The message with the error location starts with the file name followed directly by "error:".
    EXPECT_NE(check.err.find(sparse + ": error: too large (more than 67108864 bytes)\n"), std::string::npos)
        << check.err;
}

}  // namespace
}  // namespace tavrel
