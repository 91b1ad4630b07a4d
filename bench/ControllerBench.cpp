/*
 * Times one inference cycle of the reference 49- and 81-rule controllers, once built through the
 * engine (truncated or exact edges) and once through fuzzylite. All of them are fed the same
 * seeded random input codes, which wrap after 4096 cycles. Each BM_ function only picks a layout
 * and a runner, and every run counts rule evaluations as items.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/ReferenceControllers.h"

namespace tavrel {
namespace {

constexpr int CYCLES = 4096;  // a power of two: the sequence index wraps with a mask
constexpr uint32_t SEED = 12345;

// One iteration: the inputs take the next codes of the sequence, every
// antecedent set its degree, and the output is inferred. Items are rule evaluations.
void runEngine(benchmark::State& state, const reference::ControllerLayout& layout,
               EdgeMode edges = EdgeMode::TRUNCATED) {
    reference::EngineController controller(layout, edges);
    const std::vector<uint16_t> codes = reference::randomInputCodes(layout, CYCLES, SEED);
    const int inputs = layout.inputCount;
    int cycle = 0;
    for (auto _ : state) {
        // The codes are interleaved, so a cycle's inputs start at cycle * inputs.
        benchmark::DoNotOptimize(controller.cycle(&codes[cycle * inputs]));
        // The mask wraps 4095 + 1 to 0. This holds only because CYCLES is a power of two.
        cycle = (cycle + 1) & (CYCLES - 1);
    }
    // Items are counted as rule evaluations: iterations times 49 or 81 rules.
    state.SetItemsProcessed(state.iterations() * layout.ruleCount());
}

void runFuzzylite(benchmark::State& state, const reference::ControllerLayout& layout) {
    reference::FuzzyliteController controller(layout);
    // This engine controller serves only for its input scales, so fuzzylite receives the decoded
    // values of the very same codes.
    const reference::EngineController scales(layout);
    const std::vector<uint16_t> codes = reference::randomInputCodes(layout, CYCLES, SEED);
    std::vector<float> values(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        // Since the inputs are interleaved, i % inputCount is the input a code belongs to.
        // Decoding happens here, before the loop, so it is not timed.
        values[i] = scales.input(static_cast<int>(i % layout.inputCount)).decode(codes[i]);
    }
    const int inputs = layout.inputCount;
    int cycle = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(controller.cycle(&values[cycle * inputs]));
        cycle = (cycle + 1) & (CYCLES - 1);
    }
    state.SetItemsProcessed(state.iterations() * layout.ruleCount());
}

void BM_Cycle49Rules(benchmark::State& state) { runEngine(state, reference::LAYOUT_49_RULES); }
void BM_Cycle49RulesExactEdges(benchmark::State& state) {
    // Exact edges run against the same 49-rule layout, so this run differs from BM_Cycle49Rules
    // only in edge mode.
    runEngine(state, reference::LAYOUT_49_RULES, EdgeMode::EXACT);
}
void BM_Cycle81Rules(benchmark::State& state) { runEngine(state, reference::LAYOUT_81_RULES); }
void BM_Fuzzylite49Rules(benchmark::State& state) {
    runFuzzylite(state, reference::LAYOUT_49_RULES);
}
void BM_Fuzzylite81Rules(benchmark::State& state) {
    runFuzzylite(state, reference::LAYOUT_81_RULES);
}

BENCHMARK(BM_Cycle49Rules);
BENCHMARK(BM_Cycle49RulesExactEdges);
BENCHMARK(BM_Cycle81Rules);
BENCHMARK(BM_Fuzzylite49Rules);
BENCHMARK(BM_Fuzzylite81Rules);

}  // namespace
}  // namespace tavrel
