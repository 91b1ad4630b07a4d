#pragma once

#include <array>
#include <cstdint>

#include "adapt/AdaptAction.h"
#include "adapt/CandidatePool.h"
#include "adapt/GeneContext.h"
#include "language/SegmentRecords.h"

namespace tavrel {

class AdaptSegment;
class MonitorScreen;
struct Settings;

// What a candidate needs of the adapt driver: a run that scores it, and
// another member of the best list as a mate.
class CandidateEvaluator {
public:
    virtual ~CandidateEvaluator() = default;
    // Runs the candidate in the system; sets its evaluated flag and score.
    virtual void evaluateCandidate(AdaptSegment& candidate) = 0;
    // Not owned by the caller; null when there is none.
    virtual AdaptSegment* chooseSegmentMate() = 0;
};

inline constexpr int MAX_RULE_FLAGS = 100;

// State shared by every candidate of adapt mode: the weighted choices, the
// limits from the settings, the action of the candidate being made, the
// display flags candidates get back, the screen their monitor displays draw
// on, the driver that scores them and the candidates it is done with.
struct AdaptContext : GeneContext {
    // Neither the screen nor the channel is owned; the channel may be null.
    AdaptContext(RandomGenerator& generator, MonitorScreen& monitor, DiagnosticChannel* channel = nullptr);

    // Weights, scale and limits from the settings.
    void applySettings(const Settings& settings);

    WeightVector actionWeights{DRAWN_ACTION_COUNT};
    WeightVector inputSetWeights{6};
    // MUTATE only, once segments are loaded.
    WeightVector ruleTableWeights{3};
    float inputSetScale = 0.5f;
    int16_t maxRules = 0;  // 0: no limit
    float maxCycleRate = 0.5f;
    float minCycleRate = 0.03f;

    AdaptAction actionType = AdaptAction::CHANGE_RULES;
    std::array<uint8_t, MAX_VARIABLES> outputDisplayFlags{};
    std::array<uint8_t, MAX_RULE_FLAGS> ruleDisplayFlags{};
    CandidateEvaluator* evaluator = nullptr;
    MonitorScreen& screen;
    // Whether candidates build rule bases the monitor can draw; a batch run
    // builds plain ones, which cost less to make.
    bool displayRules = true;
    CandidatePool spareCandidates;
};

}  // namespace tavrel
