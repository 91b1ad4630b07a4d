#pragma once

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
    // Returns when every job is done; a job that failed holds the reason.
    virtual void evaluate(std::span<EvaluationJob> jobs) = 0;
};

}  // namespace tavrel
