// Runs tvrsim --adapt on the detuned heating example.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"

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

class TvrsimAdaptTest : public ::testing::Test {
protected:
    TvrsimAdaptTest() {
        settingsFile = directory.writeFile("adapt.cfg", "TEST_TIME = 15; EVAL_SAMPLE = 20; MIN_SCORE = 0.2;\n"
                                                        "ENABLE_ADAPT_LOG = YES; ENABLE_PLOT_DATA_LOG = YES;\n"
                                                        "END_CONFIGURATION\n");
    }

    // Runs tvrsim in the temporary directory; the exit status, standard error in err.
    int tvrsim(const std::string& arguments, std::string& err) {
        const std::string command = "cd '" + directory.path().string() + "' && '" TVRSIM_PATH "' " + arguments +
                                    " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        err = readFile(directory.path() / "stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string adapt(int iterations, int seed, const std::string& extra, std::string& err) {
        const std::string arguments = "-c adapt.cfg --adapt " + std::to_string(iterations) + " --seed " +
                                      std::to_string(seed) + " " + extra + " '" TAVREL_EXAMPLES
                                      "/heating/detuned.sys'";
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

TEST_F(TvrsimAdaptTest, ASystemWithoutEvaluationSegmentFails) {
    std::string err;
    EXPECT_EQ(tvrsim("--adapt 3 '" TAVREL_EXAMPLES "/datatable/heating_curve.sys'", err), 1);
    EXPECT_NE(err.find("Specify Adapt and Evaluate segment"), std::string::npos) << err;
}

}  // namespace
}  // namespace tavrel
