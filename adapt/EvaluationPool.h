#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "adapt/BestItem.h"

namespace tavrel {

class EvaluationWorker;
struct EvaluationSetup;

// A candidate handed to a worker, and what the worker made of it.
struct EvaluationJob {
    BestItem genes;
    // Sampling stops at the first failed preset (the best list was full).
    bool stopOnFailure = false;
    std::vector<float> results;
    // Why the worker could not score it; empty when it did.
    std::string failure;
};

// Workers on threads of their own, each with its own copy of the system:
// a batch of jobs is shared out among them and every job's results depend
// on the job alone, whichever worker took it.
class EvaluationPool {
public:
    // Loads a system per worker, one after the other in this thread; throws
    // std::runtime_error when one cannot be loaded.
    EvaluationPool(const EvaluationSetup& setup, int workers, float minScore);
    ~EvaluationPool();
    EvaluationPool(const EvaluationPool&) = delete;
    EvaluationPool& operator=(const EvaluationPool&) = delete;

    int workerCount() const { return static_cast<int>(workers_.size()); }
    // Returns when every job is done; a job that failed holds the reason.
    void evaluate(std::span<EvaluationJob> jobs);

private:
    std::vector<std::unique_ptr<EvaluationWorker>> workers_;
    float minScore_;
};

}  // namespace tavrel
