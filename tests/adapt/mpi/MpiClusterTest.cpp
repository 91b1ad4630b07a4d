// Runs under mpirun: the first process runs the tests, the others are the
// workers they score candidates on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapt/CandidateScorer.h"
#include "adapt/EvaluationWorker.h"
#include "adapt/mpi/MpiCluster.h"
#include "tests/adapt/HeatingAdaptDriver.h"

namespace tavrel {
namespace {

MpiCluster* cluster = nullptr;

using testing::average;

// The heating example in a driver that scores three candidates itself.
struct MpiClusterTest : ::testing::Test, testing::HeatingAdaptDriver {
    MpiClusterTest() {
        driver.maxIteration = 3;
        if (loaded) driver.runAdaptMode();
    }
};

// More jobs than the workers hold at once, among them one whose rule table
// ends within a rule: each comes back to its own place.
TEST_F(MpiClusterTest, WorkerProcessesScoreAsTheDriversOwnSystemAndReportWhatTheyCannotScore) {
    ASSERT_TRUE(loaded);
    ASSERT_EQ(driver.bestList().itemCount(), 3);
    std::string reason;
    const std::unique_ptr<CandidateScorer> scorer = cluster->connect(driver.evaluationSetup(), settings.minScore, reason);
    ASSERT_NE(scorer, nullptr) << reason;
    EXPECT_EQ(scorer->workerCount(), 2);

    std::vector<EvaluationJob> jobs;
    for (int round = 0; round < 3; ++round) {
        for (int16_t m = 0; m < 3; ++m) jobs.push_back({driver.bestList().item(m), false, {}, {}});
    }
    EvaluationJob broken{driver.bestList().item(0), false, {}, {}};
    broken.genes.ruleTable.push_back(0);
    jobs.insert(jobs.begin() + 4, broken);
    // Each job is told done once, with its results already in place.
    std::vector<int> timesDone(jobs.size());
    scorer->evaluate(jobs, [&](std::size_t job) {
        ++timesDone[job];
        EXPECT_TRUE(!jobs[job].results.empty() || !jobs[job].failure.empty()) << job;
    });
    EXPECT_EQ(timesDone, std::vector<int>(jobs.size(), 1));
    EXPECT_EQ(jobs[4].failure, "its rule table does not fit the adapt segment");
    EXPECT_TRUE(jobs[4].results.empty());
    jobs.erase(jobs.begin() + 4);
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_TRUE(jobs[j].failure.empty()) << jobs[j].failure;
        EXPECT_EQ(average(jobs[j].results), driver.bestList().item(static_cast<int16_t>(j % 3)).score);
    }

    std::vector<EvaluationJob> none;
    scorer->evaluate(none, {});
}

// A worker that cannot load the system says so at the start, and a later
// start with the right files finds every worker ready again.
TEST_F(MpiClusterTest, WorkersThatCannotLoadTheSystemSaySoAndCanStartAgain) {
    ASSERT_TRUE(loaded);
    EvaluationSetup setup = driver.evaluationSetup();
    setup.files = {"/nonexistent/heating.sys"};
    std::string reason;
    EXPECT_EQ(cluster->connect(setup, settings.minScore, reason), nullptr);
    EXPECT_TRUE(reason.starts_with("worker process 1: a worker could not load the system: ")) << reason;

    const std::unique_ptr<CandidateScorer> scorer = cluster->connect(driver.evaluationSetup(), settings.minScore, reason);
    ASSERT_NE(scorer, nullptr) << reason;
    std::vector<EvaluationJob> jobs{{driver.bestList().item(1), false, {}, {}}};
    scorer->evaluate(jobs, {});
    EXPECT_EQ(average(jobs[0].results), driver.bestList().item(1).score) << jobs[0].failure;
}

}  // namespace
}  // namespace tavrel

int main(int argc, char** argv) {
    tavrel::MpiCluster cluster;
    if (!cluster.leads()) return cluster.serve();
    ::testing::InitGoogleTest(&argc, argv);
    tavrel::cluster = &cluster;
    return RUN_ALL_TESTS();
}
