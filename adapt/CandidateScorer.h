#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "adapt/BestItem.h"

namespace tavrel {

// A candidate handed to a worker, and what the worker made of it.
struct EvaluationJob {
    BestItem genes;
    // Sampling stops at the first failed preset (the best list was full).
    bool stopOnFailure = false;
    std::vector<float> results;
    // Why the worker could not score it; empty when it did.
    std::string failure;
};

// Workers that score a batch of candidates side by side, wherever they run
// (threads of this process, other processes): every job's results depend on
// the job alone, whichever worker took it.
class CandidateScorer {
public:
    virtual ~CandidateScorer() = default;
    virtual int workerCount() const = 0;
    // Called with a job's index once it is done, in the thread that called
    // evaluate; jobs come in any order.
    using JobDone = std::function<void(std::size_t)>;

    // Returns when every job is done; a job that failed holds the reason.
    // A scorer whose answers arrive in this thread tells done of each as it
    // arrives, so that the caller can go on with it while the rest are
    // scored; the others tell done of all at the end. done may be empty.
    virtual void evaluate(std::span<EvaluationJob> jobs, const JobDone& done) = 0;
};

}  // namespace tavrel
