/*
 * Sets up the context that every adapt-mode candidate shares, then copies the weighted choices,
 * the input-set scale and the rule and cycle-rate limits from the settings when a run starts.
 */
#include "adapt/AdaptContext.h"

#include "settings/Settings.h"

namespace tavrel {

AdaptContext::AdaptContext(RandomGenerator& generator, MonitorScreen& monitor, DiagnosticChannel* channel)
    : GeneContext(generator, channel), screen(monitor) {
    // Entries 1 and 2 of the rule-table choice get weight zero, so entry 0 keeps whatever weight
    // it starts with until other weights are set.
    ruleTableWeights.set(1, 0);
    ruleTableWeights.set(2, 0);
}

void AdaptContext::applySettings(const Settings& settings) {
    for (int i = 0; i < DRAWN_ACTION_COUNT; ++i) actionWeights.set(i, settings.actionWeights[i]);
    for (int i = 0; i < INPUT_SET_METHOD_COUNT; ++i) inputSetWeights.set(i, settings.inputSetWeights[i]);
    inputSetScale = settings.adjustInputSetScale;
    maxRules = settings.maxRules;
    maxCycleRate = settings.maxCycleRate;
    minCycleRate = settings.minCycleRate;
}

}  // namespace tavrel
