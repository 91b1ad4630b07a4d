// Runs tvrsim --adapt on the heating examples.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/StatisticsReport.h"
#include "tests/support/TextFile.h"

namespace tavrel {
namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(start, 0) == 0) lines.push_back(line);
    }
    return lines;
}

#ifdef TAVREL_MPIRUN
// Open MPI refuses to run as root unless told that it may; its libraries
// and the components it loads leak at their end, so leak checking stays
// with the runs without MPI.
constexpr const char* MPI_ENVIRONMENT =
    "OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 ASAN_OPTIONS=detect_leaks=0 ";

// mpirun starting processes of tvrsim, more than the machine has cores if
// need be.
std::string mpirun(int processes) {
    return std::string(MPI_ENVIRONMENT) + "'" TAVREL_MPIRUN "' --oversubscribe -np " + std::to_string(processes) +
           " ";
}
#endif

class TvrsimAdaptTest : public ::testing::Test {
protected:
    TvrsimAdaptTest() {
        settingsFile = directory.writeFile("adapt.cfg", "TEST_TIME = 15; EVAL_SAMPLE = 20; MIN_SCORE = 0.2;\n"
                                                        "ENABLE_ADAPT_LOG = YES; ENABLE_PLOT_DATA_LOG = YES;\n"
                                                        "END_CONFIGURATION\n");
    }

    // Runs tvrsim in the directory, after the launcher when there is one;
    // the exit status, standard error in err.
    static int tvrsimIn(const std::filesystem::path& where, const std::string& arguments, std::string& err,
                        const std::string& launcher = "") {
        const std::string command = "cd '" + where.string() + "' && " + launcher + "'" TVRSIM_PATH "' " +
                                    arguments + " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        err = readFile(where / "stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int tvrsim(const std::string& arguments, std::string& err) { return tvrsimIn(directory.path(), arguments, err); }

    std::string adapt(int iterations, int seed, const std::string& extra, std::string& err,
                      const std::string& system = "detuned.sys") {
        const std::string arguments = "-c adapt.cfg --adapt " + std::to_string(iterations) + " --seed " +
                                      std::to_string(seed) + " " + extra + " '" TAVREL_EXAMPLES "/heating/" +
                                      system + "'";
        EXPECT_EQ(tvrsim(arguments, err), 0) << err;
        return readFile(directory.path() / "adaptlog.log");
    }

    testing::TempDirectory directory;
    std::string settingsFile;
};

TEST_F(TvrsimAdaptTest, RunsTheIterationsAndWritesTheFiles) {
    std::string err;
    const std::string log = adapt(30, 3, "--best-out best.sys --plot scores.png", err);
    EXPECT_EQ(linesStartingWith(err, "iteration ").size(), 30u) << err;
    const auto bestList = linesStartingWith(err, "best list:");
    ASSERT_EQ(bestList.size(), 1u) << err;
    EXPECT_EQ(std::count(bestList[0].begin(), bestList[0].end(), '.'), 10);
    EXPECT_EQ(linesStartingWith(log, "Iteration=").size(), 30u);
    EXPECT_EQ(linesStartingWith(readFile(directory.path() / "adaptlog.dat"), "").size(), 30u);
    EXPECT_TRUE(std::filesystem::exists(directory.path() / "scores.png"));

    // The best member is a segment file of its own that loads.
    const std::string best = readFile(directory.path() / "best.sys");
    EXPECT_NE(best.find("SEGMENT HEATCTL"), std::string::npos);
    EXPECT_NE(best.find("END HEATCTL"), std::string::npos);
    EXPECT_NE(best.find("PRE_PROCESSING"), std::string::npos);
    EXPECT_EQ(tvrsim("--check best.sys", err), 0) << err;
}

TEST_F(TvrsimAdaptTest, TheSameSeedRepeatsTheRun) {
    std::string err;
    const std::string first = adapt(15, 11, "", err);
    std::filesystem::remove(directory.path() / "adaptlog.log");
    const std::string second = adapt(15, 11, "", err);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

// The scores of the line "best list: 0.9321 0.9205 ..." on standard error.
std::vector<std::string> bestListScores(const std::string& err) {
    const std::vector<std::string> lines = linesStartingWith(err, "best list:");
    std::vector<std::string> scores;
    if (lines.size() != 1) return scores;
    std::istringstream fields(lines[0].substr(std::string("best list:").size()));
    for (std::string score; fields >> score;) scores.push_back(score);
    return scores;
}

TEST_F(TvrsimAdaptTest, ARunLeavesTheFourFilesAsTheWorkbenchWritesThem) {
    const std::string settings = "TEST_TIME = 15; EVAL_SAMPLE = 20; MIN_SCORE = 0.2;\n"
                                 "ENABLE_ADAPT_LOG = YES; ENABLE_PLOT_DATA_LOG = YES;\n"
                                 "ADAPT_LOG_FILE = run.log; PLOT_DATA_FILE = run.dat;\n"
                                 "ADAPT_REPORT_FILE = run.rpt; STATISTIC_REPORT_FILE = run.sta;\n"
                                 "END_CONFIGURATION\n";
    directory.writeFile("adapt.cfg", settings);
    std::string err;
    adapt(4, 7, "", err, "heating.sys");

    // The same settings and seed in the workbench: four iterations, then
    // File "A" (report all members) and "S" (statistics).
    testing::TempDirectory workbench;
    workbench.writeFile("adapt.cfg", settings);
    workbench.writeFile("adapt.key", "A I 4 %ENTER\nR A %WAIT 1000\nF A\nF S\n%ALTQ\n");
    const testing::CommandOutcome outcome = testing::runCommand(
        "cd " + testing::shellQuoted(workbench.path().string()) + " && TAVREL_BACKEND=headless timeout 120 " +
            testing::shellQuoted(TVR_PATH) + " /CFG=adapt.cfg /KEY=adapt.key /SEED=7 " +
            testing::shellQuoted(TAVREL_EXAMPLES "/heating/heating.sys"),
        (workbench.path() / "stderr.txt").string());
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    const auto file = [](const testing::TempDirectory& where, const char* name) {
        return testing::fileText(where.path() / name);
    };
    for (const char* name : {"run.log", "run.dat", "run.rpt"}) {
        EXPECT_FALSE(file(directory, name).empty()) << name;
        EXPECT_EQ(file(directory, name), file(workbench, name)) << name;
    }
    EXPECT_EQ(testing::withoutMeasuredTimes(file(directory, "run.sta")),
              testing::withoutMeasuredTimes(file(workbench, "run.sta")));

    // Checked against the best list on standard error: one report entry per
    // member, in order, and the statistics' first line with the item count
    // and the best and last score.
    const std::vector<std::string> scores = bestListScores(err);
    ASSERT_EQ(scores.size(), 4u) << err;
    const std::vector<std::string> entries = linesStartingWith(file(directory, "run.rpt"), "Cycle=");
    ASSERT_EQ(entries.size(), scores.size());
    for (std::size_t m = 0; m < scores.size(); ++m) {
        const float reported = std::stof(entries[m].substr(entries[m].find("Score=") + 6));
        char rounded[16];
        std::snprintf(rounded, sizeof rounded, "%6.4f", reported);
        EXPECT_EQ(rounded, scores[m]) << entries[m];
    }
    const std::vector<std::string> statistics = testing::textLines(file(directory, "run.sta"));
    ASSERT_EQ(statistics.size(), 17u);
    EXPECT_EQ(statistics[0].rfind("Iteration=   4 Items= 4 Best=" + scores.front() + " Last=" + scores.back(), 0),
              0u)
        << statistics[0];
}

TEST_F(TvrsimAdaptTest, ASecondRunPlotsOnlyItsOwnLines) {
    std::string err;
    adapt(12, 5, "", err);
    adapt(6, 9, "--plot scores.png", err);
    EXPECT_EQ(testing::textLines(readFile(directory.path() / "adaptlog.dat")).size(), 18u);

    // The same run alone in a fresh directory draws the same picture.
    testing::TempDirectory alone;
    alone.writeFile("adapt.cfg", readFile(settingsFile));
    EXPECT_EQ(tvrsimIn(alone.path(),
                       "-c adapt.cfg --adapt 6 --seed 9 --plot scores.png '" TAVREL_EXAMPLES "/heating/detuned.sys'",
                       err),
              0)
        << err;
    EXPECT_EQ(testing::textLines(readFile(alone.path() / "adaptlog.dat")).size(), 6u);
    const std::string picture = readFile(alone.path() / "scores.png");
    EXPECT_FALSE(picture.empty());
    EXPECT_EQ(readFile(directory.path() / "scores.png"), picture);
}

TEST_F(TvrsimAdaptTest, AnAdaptFileThatCannotBeWrittenFailsTheRunAndStays) {
    // One file's name is a directory: every append to it fails and the
    // directory is left as it was; every other file is still written.
    struct Case {
        const char* key;
        const char* defaultName;
    };
    const Case cases[] = {{"ADAPT_LOG_FILE", "adaptlog.log"},
                          {"PLOT_DATA_FILE", "adaptlog.dat"},
                          {"ADAPT_REPORT_FILE", "adaptlog.rpt"},
                          {"STATISTIC_REPORT_FILE", "adaptlog.sta"}};
    for (const Case& c : cases) {
        testing::TempDirectory run;
        run.writeFile("adapt.cfg", std::string("TEST_TIME = 15; EVAL_SAMPLE = 20; MIN_SCORE = 0.2;\n"
                                               "ENABLE_ADAPT_LOG = YES; ENABLE_PLOT_DATA_LOG = YES;\n") +
                                       c.key + " = taken;\nEND_CONFIGURATION\n");
        std::filesystem::create_directory(run.path() / "taken");
        run.writeFile("taken/inside.txt", "kept\n");
        std::string err;
        EXPECT_EQ(tvrsimIn(run.path(),
                           "-c adapt.cfg --adapt 3 --seed 2 --best-out best.sys --plot scores.png '" TAVREL_EXAMPLES
                           "/heating/detuned.sys'",
                           err),
                  1)
            << c.key;
        EXPECT_NE(err.find("taken: "), std::string::npos) << c.key << ": " << err;
        EXPECT_EQ(readFile(run.path() / "taken" / "inside.txt"), "kept\n") << c.key;
        for (const Case& other : cases) {
            if (&other != &c) {
                EXPECT_FALSE(readFile(run.path() / other.defaultName).empty()) << c.key;
            }
        }
        EXPECT_TRUE(std::filesystem::exists(run.path() / "best.sys")) << c.key;
        // The plot draws the plot data, which is missing in one case.
        EXPECT_EQ(std::filesystem::exists(run.path() / "scores.png"), c.key != cases[1].key) << c.key;
    }
}

// The progress lines give the pace; --stall ends a run that no longer
// improves and says why, before its iterations are done.
TEST_F(TvrsimAdaptTest, AStalledRunStopsAndSaysWhy) {
    std::string err;
    adapt(400, 4, "--stall 3", err);
    const std::vector<std::string> progress = linesStartingWith(err, "iteration ");
    ASSERT_GE(progress.size(), 4u) << err;
    EXPECT_LT(progress.size(), 400u) << err;
    EXPECT_NE(progress.back().find(" it/s  "), std::string::npos) << progress.back();
    EXPECT_NE(err.find("tvrsim: stopped: 3 iterations without a better best score\n"), std::string::npos) << err;
    EXPECT_EQ(tvrsim("--adapt 3 --stall 0 detuned.sys", err), 2);
    EXPECT_EQ(tvrsim("--adapt 3 --time-budget -1 detuned.sys", err), 2);
}

// A batch is scored by the driver's own system with one job and by workers
// with their own systems otherwise (threads, or the other processes of
// mpirun when the build has MPI): every file of the run is the same. The
// list of four fills within the first batch and a high MIN_SCORE fails
// candidates, so that both ways of sampling a candidate are compared.
TEST_F(TvrsimAdaptTest, ABatchWritesTheSameFilesWhateverTheNumberOfJobs) {
    const std::string settings = "TEST_TIME = 15; EVAL_SAMPLE = 20; MIN_SCORE = 0.6; MAX_BEST_ITEM = 4;\n"
                                 "ENABLE_ADAPT_LOG = YES; ENABLE_DETAIL_ADAPT_LOG = YES;\n"
                                 "ENABLE_PLOT_DATA_LOG = YES; SKIP_UNCHANGED = YES;\n"
                                 "END_CONFIGURATION\n";
    struct Run {
        std::string launcher;
        std::string scoring;
        std::string workers;  // as the run announces them
        testing::TempDirectory where;
        std::string err;
    };
    std::vector<std::unique_ptr<Run>> runs;
    auto addRun = [&runs](std::string launcher, std::string scoring, std::string workers) {
        runs.push_back(std::make_unique<Run>());
        runs.back()->launcher = std::move(launcher);
        runs.back()->scoring = std::move(scoring);
        runs.back()->workers = std::move(workers);
    };
    addRun("", "--jobs 1", "1 worker");
    addRun("", "--jobs 2", "2 workers");
    addRun("", "--jobs 7", "7 workers");
#ifdef TAVREL_MPIRUN
    addRun(mpirun(3), "--mpi", "2 workers");
#endif
    for (const auto& run : runs) {
        run->where.writeFile("adapt.cfg", settings);
        EXPECT_EQ(tvrsimIn(run->where.path(),
                           "-c adapt.cfg --adapt 30 --seed 4 --batch 8 " + run->scoring +
                               " --best-out best.sys '" TAVREL_EXAMPLES "/heating/detuned.sys'",
                           run->err, run->launcher),
                  0)
            << run->err;
        EXPECT_NE(run->err.find("batch 8, " + run->workers + "\n"), std::string::npos) << run->err;
    }
    const std::filesystem::path first = runs[0]->where.path();
    const std::string log = readFile(first / "adaptlog.log");
    EXPECT_EQ(linesStartingWith(log, "Iteration=").size(), 30u);
    EXPECT_NE(log.find("Evaluation Failed"), std::string::npos);
    for (std::size_t r = 1; r < runs.size(); ++r) {
        const Run& run = *runs[r];
        for (const char* name : {"adaptlog.log", "adaptlog.dat", "adaptlog.rpt", "best.sys"}) {
            EXPECT_FALSE(readFile(first / name).empty()) << name;
            EXPECT_EQ(readFile(run.where.path() / name), readFile(first / name)) << name << " with " << run.scoring;
        }
        EXPECT_EQ(testing::withoutMeasuredTimes(readFile(run.where.path() / "adaptlog.sta")),
                  testing::withoutMeasuredTimes(readFile(first / "adaptlog.sta")));
    }
}

// With a batch of one, --jobs changes nothing: the run is that of one
// candidate after the other.
TEST_F(TvrsimAdaptTest, ABatchOfOneIsTheRunWithoutBatches) {
    std::string err;
    const std::string plain = adapt(12, 8, "", err);
    std::filesystem::remove(directory.path() / "adaptlog.log");
    EXPECT_EQ(adapt(12, 8, "--batch 1 --jobs 2", err), plain);
}

TEST_F(TvrsimAdaptTest, ASystemWithoutEvaluationSegmentFails) {
    std::string err;
    EXPECT_EQ(tvrsim("--adapt 3 '" TAVREL_EXAMPLES "/datatable/heating_curve.sys'", err), 1);
    EXPECT_NE(err.find("Specify Adapt and Evaluate segment"), std::string::npos) << err;
}

#ifdef TAVREL_MPIRUN
// A first process that cannot run adapt mode, or has no other processes to
// score for it, ends the run with its reason; its workers end with it.
TEST_F(TvrsimAdaptTest, AnMpiRunThatCannotStartEndsWithItsReason) {
    directory.writeFile("plain.sys", "SEGMENT S\nIN X (0, 1)\nOUT Y (0, 1)\nEND S\n");
    const struct {
        std::string launcher;
        std::string file;
        const char* reason;
    } cases[] = {
        {mpirun(3), "missing.sys", "missing.sys: error: Error opening file"},
        {mpirun(3), "plain.sys", "Specify Adapt and Evaluate segment"},
        {MPI_ENVIRONMENT, "'" TAVREL_EXAMPLES "/heating/detuned.sys'",
         "tvrsim: no worker processes: start tvrsim --mpi with mpirun -np 2 or more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string err;
        EXPECT_EQ(tvrsimIn(directory.path(), "--adapt 3 --batch 4 --mpi " + c.file, err, c.launcher), 1);
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}
#endif

}  // namespace
}  // namespace tavrel
