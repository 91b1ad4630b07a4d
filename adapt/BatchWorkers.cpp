/*
 * Holds at most one CandidateScorer and hands batches of jobs to it: startThreads builds an
 * EvaluationPool, use installs any scorer or none, and stop drops the current one.
 */
#include "adapt/BatchWorkers.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "adapt/EvaluationPool.h"
#include "adapt/EvaluationWorker.h"

namespace tavrel {

BatchWorkers::BatchWorkers() = default;
BatchWorkers::~BatchWorkers() = default;

bool BatchWorkers::startThreads(const EvaluationSetup& setup, int count, float minScore, std::string& reason) {
    // The old workers are released before the pool is built, so a failed start leaves none
    // running.
    scorer_.reset();
    try {
        scorer_ = std::make_unique<EvaluationPool>(setup, count, minScore);
    } catch (const std::exception& error) {
        reason = error.what();
        return false;
    }
    return true;
}

void BatchWorkers::use(std::unique_ptr<CandidateScorer> scorer) { scorer_ = std::move(scorer); }

void BatchWorkers::stop() { scorer_.reset(); }

int BatchWorkers::count() const { return scorer_ != nullptr ? scorer_->workerCount() : 0; }

// Needs a scorer; running() tells whether there is one.
void BatchWorkers::score(std::span<EvaluationJob> jobs, const CandidateScorer::JobDone& done) {
    try {
        scorer_->evaluate(jobs, done);
    } catch (const std::exception& error) {
        for (EvaluationJob& job : jobs) {
            // Jobs that already have results or their own failure keep them.
            if (job.results.empty() && job.failure.empty()) job.failure = error.what();
        }
    }
}

int BatchWorkers::workbenchThreads(int adaptJobs, int batch) {
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // For example, ADAPT_JOBS 0 on 8 cores with a batch of 5 gives 5 threads; ADAPT_JOBS 3 gives
    // 3.
    return std::min(adaptJobs > 0 ? adaptJobs : cores, batch);
}

}  // namespace tavrel
