#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/ReferenceControllers.h"

#include "CTRL49.h"

namespace tavrel {
namespace {

constexpr int CYCLES = 4096;  // a power of two: the sequence index wraps with a mask
constexpr uint32_t SEED = 12345;

// The 49-rule controller exported to C: one iteration sets the two inputs'
// codes and runs one cycle (memberships, rules, inference). Items are rule evaluations.
void BM_ExportedCycle(benchmark::State& state) {
    const reference::ControllerLayout& layout = reference::LAYOUT_49_RULES;
    const std::vector<uint16_t> codes = reference::randomInputCodes(layout, CYCLES, SEED);
    CTRL49_state controller;
    CTRL49_init(&controller);
    int cycle = 0;
    for (auto _ : state) {
        controller.code[CTRL49_A] = codes[cycle * 2];
        controller.code[CTRL49_B] = codes[cycle * 2 + 1];
        CTRL49_cycle(&controller, 0.06f, 0.0f, 0.0f, 0.0f);
        benchmark::DoNotOptimize(controller.code[CTRL49_Y]);
        cycle = (cycle + 1) & (CYCLES - 1);
    }
    state.SetItemsProcessed(state.iterations() * layout.ruleCount());
}

BENCHMARK(BM_ExportedCycle);

}  // namespace
}  // namespace tavrel
