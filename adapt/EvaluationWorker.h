#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavrel {

class AdaptSegment;
struct BestItem;

// What a worker takes from the adapt driver to score candidates as the
// driver's own system does: the files to load, where the adapt and
// evaluation segments are, and how a candidate is sampled.
struct EvaluationSetup {
    std::vector<std::string> files;
    int16_t adaptIndex = -1;
    int16_t evaluationIndex = -1;
    int16_t evaluationResultIndex = -1;
    bool simulationOnly = false;
    bool feedback = false;
    float testTime = 0.0f;
    int16_t evalSamples = 1;
};

// Scores candidates in a system of its own, loaded from the driver's files:
// no state outside it is read or changed while it runs, so that workers on
// threads of their own score side by side.
class EvaluationWorker {
public:
    // Loads the files; throws std::runtime_error naming what failed.
    explicit EvaluationWorker(const EvaluationSetup& setup);
    ~EvaluationWorker();
    EvaluationWorker(const EvaluationWorker&) = delete;
    EvaluationWorker& operator=(const EvaluationWorker&) = delete;

    // The candidate run through the presets from the state loading left:
    // the result of each preset sampled, in order. With stopOnFailure the
    // sampling stops at the first result below minScore. Throws
    // std::runtime_error when the candidate's rules do not compile.
    std::vector<float> evaluate(const BestItem& candidate, float minScore, bool stopOnFailure);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    EvaluationSetup setup_;
};

}  // namespace tavrel
