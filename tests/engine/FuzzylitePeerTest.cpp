/*
 * Runs the 49-rule reference controller through this engine and through the fuzzylite controller
 * on 1000 random input pairs from seed 2024. The engine cycles on input codes while fuzzylite
 * takes the decoded floats. The two outputs must agree within 0.3 % of the output range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/ReferenceControllers.h"

namespace tavrel {
namespace {

TEST(FuzzylitePeerTest, AgreesOnTheFortyNineRuleController) {
    const reference::ControllerLayout& layout = reference::LAYOUT_49_RULES;
    reference::EngineController ours(layout);
    reference::FuzzyliteController peer(layout);
    // The tolerance scales with the output span; a span of 200 would allow 0.6.
    const float tolerance = 0.003f * (layout.outputMaximum - layout.outputMinimum);

    constexpr int PAIRS = 1000;
    const std::vector<uint16_t> codes = reference::randomInputCodes(layout, PAIRS, 2024);
    for (int pair = 0; pair < PAIRS; ++pair) {
        // randomInputCodes stores the two codes of each pair next to each other.
        const uint16_t* inputCodes = &codes[pair * 2];
        const float inputs[] = {ours.input(0).decode(inputCodes[0]),
                                ours.input(1).decode(inputCodes[1])};
        const float ourOutput = ours.output().decode(ours.cycle(inputCodes));
        const double peerOutput = peer.cycle(inputs);
        ASSERT_FALSE(std::isnan(peerOutput));
        ASSERT_NEAR(ourOutput, peerOutput, tolerance)
            << "inputs " << inputs[0] << ", " << inputs[1];
    }
}

}  // namespace
}  // namespace tavrel
