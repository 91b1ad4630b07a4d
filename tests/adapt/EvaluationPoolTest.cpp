#include <gtest/gtest.h>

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
#include "tests/support/CollectingMessageSink.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace tavrel {
namespace {

const std::string HEATING = std::string(TAVREL_EXAMPLES) + "/heating/heating.sys";

// The heating example in a driver that scores the first candidate itself;
// workers load the same file and score the same candidates.
struct EvaluationPoolTest : ::testing::Test {
    EvaluationPoolTest() {
        settings.testTime = 1.0f;
        driver.setConsole(nullptr);
        driver.setSimulatedTime(true);
        driver.setTimeIncrement(0.06f);
        const std::vector<std::string> files{HEATING};
        loaded = driver.loadSegments(files);
        setup.files = driver.loadedFiles();
        setup.adaptIndex = driver.adaptIndex();
        setup.evaluationIndex = driver.evaluationIndex();
        setup.evaluationResultIndex = driver.evaluationResultIndex();
        setup.simulationOnly = driver.simulationOnly();
        setup.feedback = driver.feedback();
        setup.testTime = settings.testTime;
        setup.evalSamples = settings.evalSamples;
    }

    ManualClock clock;
    testing::CollectingMessageSink messages;
    Settings settings;
    SettingsReader settingsReader{settings, nullptr, &messages, nullptr, nullptr};
    OffscreenShell screen{messages, settings};
    RandomGenerator random{5};
    AdaptDriver driver{clock, screen.dialogs(), messages, settingsReader, settings, screen.monitor(), random};
    bool loaded = false;
    EvaluationSetup setup;
};

float average(const std::vector<float>& results) {
    float sum = 0.0f;
    for (const float r : results) sum += r;
    return results.empty() ? 0.0f : sum / static_cast<float>(results.size());
}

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
    pool.evaluate(jobs);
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

// The adapt log and plot data of 21 iterations in batches of five, scored
// by the driver's own system (workers 0) or by workers.
std::string batchRun(int workers, const std::filesystem::path& directory) {
    ManualClock clock;
    testing::CollectingMessageSink messages;
    Settings settings;
    settings.testTime = 1.0f;
    settings.maxBestItems = 6;
    settings.adaptBatch = 5;
    settings.enableAdaptLog = settings.enableDetailAdaptLog = settings.enablePlotDataLog = true;
    settings.adaptLogFile = (directory / "a.log").string();
    settings.plotDataFile = (directory / "a.dat").string();
    SettingsReader reader(settings, nullptr, &messages, nullptr, nullptr);
    RandomGenerator random(12);
    OffscreenShell screen(messages, settings);
    AdaptDriver driver(clock, screen.dialogs(), messages, reader, settings, screen.monitor(), random);
    driver.setConsole(nullptr);
    driver.setSimulatedTime(true);
    driver.setTimeIncrement(0.06f);
    const std::vector<std::string> files{HEATING};
    if (!driver.loadSegments(files)) return "not loaded";
    std::string reason;
    if (workers > 0 && !driver.startWorkers(workers, reason)) return reason;
    driver.maxIteration = 21;
    driver.runAdaptMode();
    driver.closeAdaptFiles();
    return testing::fileText(directory / "a.log") + testing::fileText(directory / "a.dat");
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
