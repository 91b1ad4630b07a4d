/*
 * Scores a batch with one thread per worker, up to the number of jobs. Threads pull job indices
 * from a shared atomic counter, so each index goes to exactly one thread and faster workers take
 * more jobs. Each thread writes only its own jobs' results or failure. Once all threads have
 * ended, done is called for every index in order.
 */
#include "adapt/EvaluationPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

#include "adapt/EvaluationWorker.h"
#include "core/JoiningThread.h"

namespace tavrel {

EvaluationPool::EvaluationPool(const EvaluationSetup& setup, int workers, float minScore) : minScore_(minScore) {
    // At least one worker is made, even for a count of zero or less.
    for (int w = 0; w < std::max(workers, 1); ++w) workers_.push_back(std::make_unique<EvaluationWorker>(setup));
}

EvaluationPool::~EvaluationPool() = default;

void EvaluationPool::evaluate(std::span<EvaluationJob> jobs, const JobDone& done) {
    scoreOnThreads(jobs);
    if (!done) return;
    for (std::size_t j = 0; j < jobs.size(); ++j) done(j);
}

void EvaluationPool::scoreOnThreads(std::span<EvaluationJob> jobs) {
    std::atomic<std::size_t> next{0};
    auto work = [&](EvaluationWorker& worker) {
        for (std::size_t j = next++; j < jobs.size(); j = next++) {
            EvaluationJob& job = jobs[j];
            try {
                job.results = worker.evaluate(job.genes, minScore_, job.stopOnFailure);
            } catch (const std::exception& error) {
                job.failure = error.what();
            } catch (...) {
                job.failure = "the worker stopped with an unknown error";
            }
        }
    };
    const std::size_t threads = std::min(workers_.size(), jobs.size());
    if (threads <= 1) {
        // With one thread or fewer, the caller's thread does the work with the first worker; for
        // an empty batch the loop does nothing.
        if (!workers_.empty()) work(*workers_.front());
        return;
    }
    // Joined however this ends, also when a thread cannot be started.
    std::vector<JoiningThread> running;
    running.reserve(threads);
    // Each thread gets a worker of its own, so no two share a system. The vector's destructors
    // join every thread before jobs and next go out of scope.
    for (std::size_t t = 0; t < threads; ++t) running.emplace_back(work, std::ref(*workers_[t]));
}

}  // namespace tavrel
