#pragma once

#include <array>
#include <string>

#include "adapt/AdaptAction.h"
#include "engine/RunningStats.h"

namespace tavrel {

class AdaptSegment;
struct TimingReport;

// Scores of the candidates per adapt action and per way of adjusting an
// input set, with hits for the candidates that were good enough. They
// accumulate for as long as the program runs.
class AdaptStatistics {
public:
    // Adds the candidate's score under its action (and under the method of
    // its bred set for an input-set adjustment).
    void recordStats(const AdaptSegment& candidate, AdaptAction action);
    // A candidate not scored because it computed what its parent does.
    void recordUnchanged(AdaptAction action);
    // The method table: heading and twelve lines, and when candidates were
    // not scored, a line of them by action.
    std::string methodTable() const;
    // The three lines of the system's run statistics.
    static std::string timingLines(const TimingReport& timing);

    const CountedStats& actionStats(AdaptAction action) const {
        return actionStats_[static_cast<std::size_t>(action)];
    }
    const CountedStats& inputSetStats(int method) const { return inputSetStats_[method]; }

private:
    std::array<CountedStats, ACTION_COUNT> actionStats_;
    std::array<CountedStats, 6> inputSetStats_;
    std::array<int32_t, ACTION_COUNT> unchanged_{};
};

}  // namespace tavrel
