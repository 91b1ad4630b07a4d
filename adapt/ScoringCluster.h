#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tavrel {

class CandidateScorer;
struct EvaluationSetup;

// Processes started together, on this machine or on several: the first
// breeds candidates and writes every file, the others only score what it
// sends them. Every process runs the same program with the same arguments.
class ScoringCluster {
public:
    virtual ~ScoringCluster() = default;

    // Whether this process is the one that breeds.
    virtual bool leads() const = 0;
    // A process that does not lead scores candidates until the leader is
    // done; returns the program's exit status.
    virtual int serve() = 0;
    // The leader's workers: every other process, given the setup. Null with
    // a reason when one could not load the system.
    virtual std::unique_ptr<CandidateScorer> connect(const EvaluationSetup& setup, float minScore,
                                                     std::string& reason) = 0;
};

// Joins the processes of the cluster; empty in a program built without a
// way to start one.
using ClusterStart = std::function<std::unique_ptr<ScoringCluster>()>;

}  // namespace tavrel
