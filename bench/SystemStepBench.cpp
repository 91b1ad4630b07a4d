// One step of the heating example's three segments (plant, fuzzy controller,
// score) per iteration; items are segment cycles.
#include <benchmark/benchmark.h>

#include "bench/HeatingSystem.h"

namespace {

void BM_SystemStep(benchmark::State& state) {
    tavrel::bench::HeatingSystem heating;
    if (!heating.loaded()) {
        state.SkipWithError("cannot load the heating example");
        return;
    }
    tavrel::ConfiguredSystem& system = heating.system();
    int64_t cycles = 0;
    for (auto _ : state) {
        system.step();
        for (int16_t i = 0; i < system.segmentCount(); ++i) cycles += system.runRecord(i).ran;
    }
    state.SetItemsProcessed(cycles);
}
BENCHMARK(BM_SystemStep);

}  // namespace
