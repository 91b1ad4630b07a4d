/*
 * Counts the iterations, the iterations without a strictly better best score, and the wall time,
 * for reached to compare with the two limits; startRun resets all of them before each run.
 */
#include "adapt/StoppingRules.h"

namespace tavrel {

void StoppingRules::startRun(bool listEmpty, float best) {
    haveBest_ = !listEmpty;
    best_ = best;
    iterations_ = 0;
    withoutGain_ = 0;
    seconds_ = 0.0f;
    watch_.resetAccumulated();
    watch_.start();
}

void StoppingRules::recordIteration(float best) {
    ++iterations_;
    // On a run that starts with an empty list, the first score becomes the best without counting
    // as a stall; a score equal to the best counts as no gain.
    if (!haveBest_ || best > best_) {
        haveBest_ = true;
        best_ = best;
        withoutGain_ = 0;
    } else {
        ++withoutGain_;
    }
    seconds_ = watch_.read();
}

StoppingRules::Reason StoppingRules::reached() const {
    if (stallLimit > 0 && withoutGain_ >= stallLimit) return Reason::STALLED;
    if (timeBudget > 0.0f && seconds_ >= timeBudget) return Reason::TIME_BUDGET;
    return Reason::NONE;
}

}  // namespace tavrel
