#pragma once

#include <memory>
#include <span>
#include <vector>

#include "adapt/CandidateScorer.h"

namespace tavrel {

class EvaluationWorker;
struct EvaluationSetup;

// Workers on threads of their own, each with its own copy of the system;
// a batch of jobs is shared out among them.
class EvaluationPool final : public CandidateScorer {
public:
    // Loads a system per worker, one after the other in this thread; throws
    // std::runtime_error when one cannot be loaded.
    EvaluationPool(const EvaluationSetup& setup, int workers, float minScore);
    ~EvaluationPool() override;
    EvaluationPool(const EvaluationPool&) = delete;
    EvaluationPool& operator=(const EvaluationPool&) = delete;

    int workerCount() const override { return static_cast<int>(workers_.size()); }
    // Tells done of every job once all are scored.
    void evaluate(std::span<EvaluationJob> jobs, const JobDone& done) override;

private:
    void scoreOnThreads(std::span<EvaluationJob> jobs);

    std::vector<std::unique_ptr<EvaluationWorker>> workers_;
    float minScore_;
};

}  // namespace tavrel
