// Adapt mode in the built tvr program, headless: a key file sets the options
// in the menus, runs adapt mode with /SEED=, writes the reports and quits.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/tvr/PngPixels.h"
#include "tests/tvr/TvrFixture.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/StatisticsReport.h"
#include "tests/support/TextFile.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;
using testing::shellQuoted;

constexpr int ITERATIONS = 4;

// Options in the menus: 15 s of test time, 20 samples, minimum score 0.2,
// four iterations; every log on, the files named; adapt mode; then the
// report of all members, the statistics report twice, and quit.
constexpr const char* KEYS = R"(A T 15 %ENTER
A S 20 %ENTER
A O 0.2 %ENTER
A I 4 %ENTER
F L
F D
F E
F G run.log %ENTER
F P run.dat %ENTER
F R run.rpt %ENTER
F T run.sta %ENTER
R A %WAIT 1000
F A
F S
F S
%ALTQ
)";

struct AdaptFiles {
    std::string log, plot, report, statistics;
};

// Runs the key file in a fresh directory with the seed; the files written.
AdaptFiles runAdapt(const testing::TempDirectory& directory, int seed, const std::string& keys = KEYS) {
    const std::string dir = directory.path().string();
    std::ofstream(directory.path() / "adapt.key") << keys;
    const testing::CommandOutcome outcome = testing::runCommand(
        "cd " + shellQuoted(dir) + " && TAVREL_BACKEND=headless timeout 120 " + shellQuoted(TVR_PATH) +
            " /KEY=adapt.key /SEED=" + std::to_string(seed) + " " +
            shellQuoted(TAVREL_EXAMPLES "/heating/heating.sys"),
        (directory.path() / "stderr.txt").string());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err.find("no more keys"), std::string::npos) << outcome.err;
    return {testing::fileText(directory.path() / "run.log"), testing::fileText(directory.path() / "run.dat"),
            testing::fileText(directory.path() / "run.rpt"), testing::fileText(directory.path() / "run.sta")};
}

TEST(TvrAdaptTest, ASeededRunWritesTheFourFilesAndRepeatsThem) {
    testing::TempDirectory first, second, other;
    const AdaptFiles a = runAdapt(first, 7);

    // The log: per iteration the five lines of the status and the insertion,
    // the candidate's report (detail log) and an empty line.
    const std::vector<std::string> log = testing::textLines(a.log);
    int entries = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].rfind("Iteration=", 0) != 0) continue;
        ++entries;
        char expected[32];
        std::snprintf(expected, sizeof expected, "Iteration=%4d", entries);
        EXPECT_EQ(log[i].rfind(expected, 0), 0u) << log[i];
        ASSERT_LT(i + 5, log.size());
        EXPECT_EQ(log[i + 1].rfind("  Generation=", 0), 0u);
        EXPECT_EQ(log[i + 3].rfind("  Average=", 0), 0u);
        EXPECT_TRUE(log[i + 4] == "  Discarded " || log[i + 4] == "  Duplicated " ||
                    log[i + 4].rfind("  Inserted in ", 0) == 0)
            << log[i + 4];
        EXPECT_EQ(log[i + 5], "");
        EXPECT_EQ(log[i + 6].rfind("Cycle=", 0), 0u) << log[i + 6];
    }
    EXPECT_EQ(entries, ITERATIONS);
    EXPECT_EQ(log[1], "  Generation=  0  From=0  Method=INITIAL_CLONE.  ");

    // Plot data: best, last and worst per iteration.
    const std::vector<std::string> plot = testing::textLines(a.plot);
    ASSERT_EQ(plot.size(), static_cast<std::size_t>(ITERATIONS));
    for (const std::string& line : plot) EXPECT_EQ(line.size(), 20u) << line;

    // The report: one entry per member of the list, each with its rules table.
    EXPECT_EQ(a.report.rfind("Cycle=0.060000  Score=", 0), 0u) << a.report.substr(0, 80);
    EXPECT_NE(a.report.find("  -- 1.00000 --"), std::string::npos);

    // The statistics report, requested twice: two copies of seventeen lines.
    const std::vector<std::string> statistics = testing::textLines(a.statistics);
    ASSERT_EQ(statistics.size(), 34u);
    char heading[32];
    std::snprintf(heading, sizeof heading, "Iteration=%4d", ITERATIONS);
    EXPECT_EQ(statistics[0].rfind(heading, 0), 0u);
    EXPECT_EQ(statistics[4], "Method                Times   Good/   %    Bad    Max    Min    Avg  StdDev");
    EXPECT_EQ(statistics[17].rfind(heading, 0), 0u);

    // The same seed: the same files, the statistics up to measured times.
    const AdaptFiles b = runAdapt(second, 7);
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.plot, b.plot);
    EXPECT_EQ(a.report, b.report);
    EXPECT_EQ(testing::withoutMeasuredTimes(a.statistics), testing::withoutMeasuredTimes(b.statistics));
    // Another seed: another run.
    EXPECT_NE(runAdapt(other, 8).log, a.log);
}

// The detail log without the monitor's marks of the rules that fired in the
// last cycle it showed ("*" before a rule's number).
std::string withoutFiringMarks(const std::string& log) {
    std::string kept;
    for (std::string line : testing::textLines(log)) {
        if (line.size() > 4 && line[0] == '*' && std::isdigit(static_cast<unsigned char>(line[3]))) line[0] = ' ';
        kept += line + "\n";
    }
    return kept;
}

// With batches, the workbench scores on worker threads as ADAPT_JOBS says
// (0: one per core) or in its own system (1), and writes the same files
// either way, apart from the monitor's firing marks: a candidate scored by
// a worker never ran where the monitor shows it.
TEST(TvrAdaptTest, WorkerThreadsWriteWhatTheWorkbenchsOwnSystemWrites) {
    std::string keys = KEYS;
    const std::string iterations = "A I 4 %ENTER\n";
    keys.replace(keys.find(iterations), iterations.size(), "A I 14 %ENTER\nA K 6 %ENTER\n");
    AdaptFiles runs[3];
    const char* jobs[3] = {"1", "2", "0"};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(jobs[r]);
        testing::TempDirectory directory;
        directory.writeFile("tvr.cfg", std::string("ADAPT_JOBS = ") + jobs[r] + ";\nEND_CONFIGURATION\n");
        runs[r] = runAdapt(directory, 7, keys);
    }
    int entries = 0;
    for (const std::string& line : testing::textLines(runs[0].log)) entries += line.starts_with("Iteration=") ? 1 : 0;
    EXPECT_EQ(entries, 14);
    for (int r = 1; r < 3; ++r) {
        SCOPED_TRACE(jobs[r]);
        EXPECT_EQ(withoutFiringMarks(runs[r].log), withoutFiringMarks(runs[0].log));
        EXPECT_EQ(runs[r].plot, runs[0].plot);
        EXPECT_EQ(runs[r].report, runs[0].report);
        EXPECT_EQ(testing::withoutMeasuredTimes(runs[r].statistics), testing::withoutMeasuredTimes(runs[0].statistics));
    }
}

// A short seeded adapt run, then the keys of the case; the screenshot the
// case takes in simulation mode.
class TvrBestMemberTest : public testing::TvrTest {
protected:
    testing::PngPixels simulationAfterAdapt(const std::string& keys) {
        const std::string adapt = "A T 15 %ENTER A S 20 %ENTER A O 0.2 %ENTER A I 6 %ENTER R A %WAIT 1000 ";
        for (const fs::path& shot : screenshots()) fs::remove(shot);
        expectQuitCleanly(tvr(adapt + keys + " %ALTQ", "/SEED=7 " + heating()));
        const std::vector<fs::path> shots = screenshots();
        EXPECT_EQ(shots.size(), 1u);
        return shots.empty() ? testing::PngPixels{} : testing::PngPixels::read(shots[0]);
    }
};

// After U the member, not the loaded controller, drives the room in
// simulation mode, and the header says which member it is; G puts the
// loaded controller back.
TEST_F(TvrBestMemberTest, SimulationRunsTheChosenMemberUntilG) {
    const char* steps = "R S 20 %CTRLPRTSC %ESC";
    const testing::PngPixels loaded = simulationAfterAdapt(steps);
    const testing::PngPixels member = simulationAfterAdapt(std::string("A U 0 %ENTER ") + steps);
    const testing::PngPixels again = simulationAfterAdapt(std::string("A U 0 %ENTER A G A U 0 %ENTER ") + steps);
    const testing::PngPixels restored = simulationAfterAdapt(std::string("A U 0 %ENTER A G ") + steps);
    const testing::PngPixels other = simulationAfterAdapt(std::string("A U 1 %ENTER ") + steps);
    // The monitor under the menu bar's row, above the function-key line.
    const auto monitor = [](const testing::PngPixels& shot) { return shot.region(0, 24, 639, 455); };
    // The right end of the header's second line, where the member is named.
    const auto caption = [](const testing::PngPixels& shot) { return shot.region(456, 40, 639, 52); };
    const auto blank = [](const std::vector<uint8_t>& pixels) {
        for (std::size_t i = 3; i < pixels.size(); ++i)
            if (pixels[i] != pixels[i % 3]) return false;
        return true;
    };
    ASSERT_FALSE(loaded.rgb.empty());
    EXPECT_NE(monitor(member), monitor(loaded));
    EXPECT_EQ(monitor(again), monitor(member));
    EXPECT_EQ(monitor(restored), monitor(loaded));
    EXPECT_TRUE(blank(caption(loaded)));
    EXPECT_FALSE(blank(caption(member)));
    EXPECT_NE(caption(other), caption(member));
}

// File W keeps the member chosen with U as a segment file that tvrsim
// loads and runs; before any run it writes the loaded controller, as
// tvrsim's --best-out writes the first candidate of a run, which is that
// controller unchanged.
TEST_F(TvrBestMemberTest, FileWWritesASegmentFileTvrsimRuns) {
    const std::string adapt = "A T 15 %ENTER A S 20 %ENTER A O 0.2 %ENTER A I 6 %ENTER ";
    expectQuitCleanly(tvr("F W loaded.sys %ENTER " + adapt + "R A %WAIT 1000 A U 0 %ENTER F W member.sys %ENTER %ALTQ",
                          "/SEED=7 " + heating()));
    const fs::path dir = directory.path();
    const auto tvrsim = [&](const std::string& arguments) {
        return testing::runCommand("cd " + shellQuoted(dir.string()) + " && timeout 120 " + shellQuoted(TVRSIM_PATH) +
                                       " " + arguments,
                                   (dir / "tvrsim-stderr.txt").string());
    };
    for (const char* name : {"loaded.sys", "member.sys"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(dir / name));
        EXPECT_EQ(tvrsim(std::string("--check ") + name).status, 0);
        const testing::CommandOutcome trace = tvrsim(std::string("-n 5 -o trace.csv ") + name);
        EXPECT_EQ(trace.status, 0) << trace.err;
        EXPECT_EQ(testing::textLines(testing::fileText(dir / "trace.csv")).size(), 6u);  // heading and 5 steps
    }
    EXPECT_NE(testing::fileText(dir / "member.sys"), testing::fileText(dir / "loaded.sys"));

    const testing::CommandOutcome first = tvrsim("--adapt 1 --seed 7 --best-out first.sys " + heating());
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(testing::fileText(dir / "first.sys"), testing::fileText(dir / "loaded.sys"));
}

}  // namespace
}  // namespace tavrel
