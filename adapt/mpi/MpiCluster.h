#pragma once

#include "adapt/ScoringCluster.h"

namespace tavrel {

// The processes mpirun started: rank 0 leads, every other rank is a worker
// with a system of its own. Messages are the binary ones of
// EvaluationMessages; a process waiting for one sleeps between looks, so
// that a machine with fewer cores than processes keeps its cores for the
// scoring.
class MpiCluster final : public ScoringCluster {
public:
    // Joins MPI (once per process).
    MpiCluster();
    // The leader tells every worker to stop; then MPI ends.
    ~MpiCluster() override;
    MpiCluster(const MpiCluster&) = delete;
    MpiCluster& operator=(const MpiCluster&) = delete;

    bool leads() const override { return rank_ == 0; }
    int serve() override;
    std::unique_ptr<CandidateScorer> connect(const EvaluationSetup& setup, float minScore,
                                             std::string& reason) override;

private:
    int rank_ = 0;
    int size_ = 1;
};

}  // namespace tavrel
