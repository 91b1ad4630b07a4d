#pragma once

#include <cstdint>

#include "engine/Stopwatch.h"

namespace tavrel {

class Clock;

// The stopping rules of a run of adapt mode beside its iteration count:
// after a number of iterations without a better best score, and after a
// budget of wall time. Either is off at 0. It also measures the run's pace.
class StoppingRules {
public:
    enum class Reason { NONE, STALLED, TIME_BUDGET };

    explicit StoppingRules(const Clock& clock) : watch_(clock) {}

    // A run starts from the best score of the list (none when it is empty).
    void startRun(bool listEmpty, float best);
    // After each iteration, with the best score the list then has.
    void recordIteration(float best);
    // The rule that ends the run now, if any.
    Reason reached() const;

    int32_t iterations() const { return iterations_; }
    int32_t iterationsWithoutGain() const { return withoutGain_; }
    float seconds() const { return seconds_; }
    // Iterations per second of wall time so far; 0 before a measurable time.
    float pace() const { return seconds_ > 0.0f ? static_cast<float>(iterations_) / seconds_ : 0.0f; }

    int32_t stallLimit = 0;   // iterations without a better best score
    float timeBudget = 0.0f;  // seconds of wall time per run

private:
    Stopwatch watch_;
    bool haveBest_ = false;
    float best_ = 0.0f;
    int32_t iterations_ = 0;
    int32_t withoutGain_ = 0;
    float seconds_ = 0.0f;
};

}  // namespace tavrel
