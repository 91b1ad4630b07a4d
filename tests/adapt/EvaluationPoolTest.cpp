#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "adapt/AdaptDriver.h"
#include "adapt/AdaptSegment.h"
#include "adapt/EvaluationPool.h"
#include "adapt/EvaluationWorker.h"
#include "core/Clock.h"
#include "core/RandomGenerator.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "shell/runcontrol/OffscreenShell.h"
#include "tests/adapt/HeatingAdaptDriver.h"
#include "tests/support/CollectingMessageSink.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace tavrel {
namespace {

using testing::average;

// The heating example in a driver that scores the first candidate itself;
// workers load the same file and score the same candidates.
struct EvaluationPoolTest : ::testing::Test, testing::HeatingAdaptDriver {
    EvaluationSetup setup = driver.evaluationSetup();
};

TEST_F(EvaluationPoolTest, WorkersScoreAsTheDriversOwnSystemAndReportWhatTheyCannotScore) {
    ASSERT_TRUE(loaded);
    driver.maxIteration = 3;
    driver.runAdaptMode();
    ASSERT_EQ(driver.bestList().itemCount(), 3);

    // Each member twice, and among them a candidate whose rule table ends
    // within a rule.
    std::vector<EvaluationJob> jobs;
    for (int round = 0; round < 2; ++round) {
        for (int16_t m = 0; m < 3; ++m) jobs.push_back({driver.bestList().item(m), false, {}, {}});
    }
    EvaluationJob broken{driver.bestList().item(0), false, {}, {}};
    broken.genes.ruleTable.push_back(0);
    jobs.insert(jobs.begin() + 2, broken);

    EvaluationPool pool(setup, 3, settings.minScore);
    EXPECT_EQ(pool.workerCount(), 3);
    std::vector<std::size_t> done;
    pool.evaluate(jobs, [&done](std::size_t job) { done.push_back(job); });
    EXPECT_EQ(done.size(), jobs.size());
    for (std::size_t j = 0; j < done.size(); ++j) EXPECT_EQ(done[j], j);
    EXPECT_EQ(jobs[2].failure, "its rule table does not fit the adapt segment");
    EXPECT_TRUE(jobs[2].results.empty());
    jobs.erase(jobs.begin() + 2);
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_TRUE(jobs[j].failure.empty()) << jobs[j].failure;
        EXPECT_EQ(average(jobs[j].results), driver.bestList().item(static_cast<int16_t>(j % 3)).score);
    }
}

TEST_F(EvaluationPoolTest, AWorkerThatCannotLoadTheSystemSaysSo) {
    setup.files = {"/nonexistent/heating.sys"};
    EXPECT_THROW(EvaluationPool(setup, 2, settings.minScore), std::runtime_error);
}

Settings batchSettings(const std::filesystem::path& directory) {
    Settings settings;
    settings.testTime = 1.0f;
    settings.maxBestItems = 6;
    settings.adaptBatch = 5;
    settings.enableAdaptLog = settings.enableDetailAdaptLog = settings.enablePlotDataLog = true;
    settings.adaptLogFile = (directory / "a.log").string();
    settings.plotDataFile = (directory / "a.dat").string();
    return settings;
}

// A driver on the heating example that runs 21 iterations in batches of
// five, logged in a directory of its own.
struct BatchDriver {
    explicit BatchDriver(const std::filesystem::path& where) : directory(where) {
        driver.setConsole(nullptr);
        driver.setSimulatedTime(true);
        driver.setTimeIncrement(0.06f);
        const std::vector<std::string> files{testing::heatingSystem()};
        loaded = driver.loadSegments(files);
        driver.maxIteration = 21;
    }
    // The adapt log and the plot data of the run.
    std::string run() {
        driver.runAdaptMode();
        driver.closeAdaptFiles();
        return testing::fileText(directory / "a.log") + testing::fileText(directory / "a.dat");
    }

    std::filesystem::path directory;
    ManualClock clock;
    testing::CollectingMessageSink messages;
    Settings settings = batchSettings(directory);
    SettingsReader reader{settings, nullptr, &messages, nullptr, nullptr};
    RandomGenerator random{12};
    OffscreenShell screen{messages, settings};
    AdaptDriver driver{clock, screen.dialogs(), messages, reader, settings, screen.monitor(), random};
    bool loaded = false;
};

// Scored by the driver's own system (workers 0) or by workers.
std::string batchRun(int workers, const std::filesystem::path& directory) {
    BatchDriver batch(directory);
    if (!batch.loaded) return "not loaded";
    std::string reason;
    if (workers > 0 && !batch.driver.startWorkers(workers, reason)) return reason;
    return batch.run();
}

TEST(AdaptBatchWorkersTest, WorkersWriteWhatTheDriversOwnSystemWrites) {
    testing::TempDirectory own, two, three;
    const std::string expected = batchRun(0, own.path());
    std::size_t entries = 0;
    for (const std::string& line : testing::textLines(expected)) entries += line.starts_with("Iteration=") ? 1 : 0;
    EXPECT_EQ(entries, 21u);
    EXPECT_EQ(batchRun(2, two.path()), expected);
    EXPECT_EQ(batchRun(3, three.path()), expected);
}

}  // namespace
}  // namespace tavrel

namespace tavrel {
namespace {

// Workers on threads that are handed one candidate whose rule table ends
// within a rule, as a candidate from a system other than the driver's.
class OneCandidateSpoiled final : public CandidateScorer {
public:
    OneCandidateSpoiled(const EvaluationSetup& setup, float minScore, std::size_t spoiled)
        : pool_(setup, 2, minScore), spoiled_(spoiled) {}
    int workerCount() const override { return pool_.workerCount(); }
    void evaluate(std::span<EvaluationJob> jobs, const JobDone& done) override {
        if (spoiled_ < jobs.size()) jobs[spoiled_].genes.ruleTable.push_back(0);
        spoiled_ = SIZE_MAX;
        pool_.evaluate(jobs, done);
    }

private:
    EvaluationPool pool_;
    std::size_t spoiled_;
};

// The third candidate of the first batch cannot be scored: the run ends
// with a message naming it as the log of the run without the fault names
// it, after the entries before it.
TEST(AdaptBatchWorkersTest, ACandidateAWorkerCannotScoreEndsTheRunAndIsNamed) {
    testing::TempDirectory clean, faulty;
    BatchDriver whole(clean.path());
    ASSERT_TRUE(whole.loaded);
    whole.run();
    std::vector<std::string> entries;  // the second line of each entry
    for (const std::string& line : testing::textLines(testing::fileText(clean.path() / "a.log"))) {
        if (line.starts_with("  Generation=")) entries.push_back(line);
    }
    ASSERT_GE(entries.size(), 4u);

    BatchDriver batch(faulty.path());
    ASSERT_TRUE(batch.loaded);
    batch.driver.useScorer(
        std::make_unique<OneCandidateSpoiled>(batch.driver.evaluationSetup(), batch.settings.minScore, 2));
    batch.messages.lines.clear();
    batch.run();
    EXPECT_TRUE(batch.driver.evaluationFailed());
    EXPECT_EQ(batch.driver.iteration(), 3);

    // Iteration 1 starts the list alone; the batch bred after it holds
    // iterations 2 to 6, and its third is iteration 4.
    const std::string& fourth = entries[3];
    const std::size_t from = fourth.find("From=") + 5;
    const std::string place = fourth.substr(from, fourth.find(' ', from) - from);
    const std::size_t method = fourth.find("Method=") + 7;
    const std::string methodName = fourth.substr(method, fourth.find(' ', method) - method);
    const std::vector<std::string> expected{
        "The candidate of iteration 4 (" + methodName + ", from place " + place + ") could not be scored:",
        "its rule table does not fit the adapt segment"};
    EXPECT_EQ(batch.messages.lines, expected);

    // The entries before it are those of the run without the fault, whole.
    const std::string log = testing::fileText(faulty.path() / "a.log");
    const std::string wholeText = testing::fileText(clean.path() / "a.log");
    const std::size_t fourthEntry = wholeText.find("Iteration=   4 ");
    ASSERT_NE(fourthEntry, std::string::npos);
    EXPECT_EQ(log, wholeText.substr(0, fourthEntry));
    EXPECT_EQ(testing::textLines(testing::fileText(faulty.path() / "a.dat")).size(), 3u);
}

}  // namespace
}  // namespace tavrel
