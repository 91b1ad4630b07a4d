#pragma once

#include <memory>
#include <span>
#include <string>

#include "adapt/CandidateScorer.h"

namespace tavrel {

struct EvaluationJob;
struct EvaluationSetup;

// The workers that score the candidates of a batch for the adapt driver:
// threads of this process, other processes, or none (the driver's own
// system scores then).
class BatchWorkers {
public:
    BatchWorkers();
    ~BatchWorkers();
    BatchWorkers(const BatchWorkers&) = delete;
    BatchWorkers& operator=(const BatchWorkers&) = delete;

    // Threads, each loading the setup's files into a system of its own;
    // false with the reason when one cannot.
    bool startThreads(const EvaluationSetup& setup, int count, float minScore, std::string& reason);
    // These workers from now on; null: none.
    void use(std::unique_ptr<CandidateScorer> scorer);
    void stop();
    bool running() const { return scorer_ != nullptr; }
    int count() const;
    // Returns when every job is done (done, when given, is told of each as
    // the scorer says); when the workers fail as a whole, each job they left
    // without results holds the reason.
    void score(std::span<EvaluationJob> jobs, const CandidateScorer::JobDone& done = {});

    // The threads the workbench scores a run's batches on: ADAPT_JOBS (0:
    // one per core), no more than a batch holds.
    static int workbenchThreads(int adaptJobs, int batch);

private:
    std::unique_ptr<CandidateScorer> scorer_;
};

}  // namespace tavrel
