#pragma once

#include <cstdint>
#include <string_view>

#include "adapt/DiagnosticChannel.h"
#include "core/RandomGenerator.h"
#include "core/WeightVector.h"

namespace tavrel {

// What every gene string shares: the random sequence, the trace and the
// weight vectors of the generic operators (all weights 1).
struct GeneContext {
    explicit GeneContext(RandomGenerator& generator, DiagnosticChannel* channel = nullptr)
        : random(generator), diagnostics(channel) {}

    // rand() % n of the 15-bit sequence; n must be positive.
    int16_t draw(int16_t n) { return static_cast<int16_t>(random.next() % n); }
    void trace(std::string_view text, bool newBlock = false) {
        if (diagnostics != nullptr && diagnostics->enabled()) diagnostics->message(text, newBlock);
    }

    RandomGenerator& random;
    DiagnosticChannel* diagnostics;
    WeightVector methodWeights{3};     // MUTATE, CROSSOVER, user method
    WeightVector mutationWeights{4};   // the four mutation variants
    WeightVector crossoverWeights{3};  // the three crossover variants
};

}  // namespace tavrel
