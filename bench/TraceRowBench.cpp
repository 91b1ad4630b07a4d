// One row of the heating example's CSV trace formatted into a buffer, the
// work the batch tool adds to every step. Goal: no more than BM_SystemStep.
#include <benchmark/benchmark.h>

#include <string>

#include "batch/CsvTraceWriter.h"
#include "batch/TraceColumn.h"
#include "bench/HeatingSystem.h"
#include "core/OutputFile.h"

namespace {

void BM_TraceRow(benchmark::State& state) {
    tavrel::bench::HeatingSystem heating;
    if (!heating.loaded()) {
        state.SkipWithError("cannot load the heating example");
        return;
    }
    // Values of a settled run rather than the starting zeros.
    for (int i = 0; i < 2000; ++i) heating.system().step();
    const tavrel::TraceColumns columns = tavrel::collectTraceColumns(heating.system());
    tavrel::OutputFile unused;
    const tavrel::CsvTraceWriter writer(unused, columns);
    std::string row;
    int64_t step = 2000;
    for (auto _ : state) {
        writer.formatRow(step, static_cast<double>(step) * 0.06, row);
        benchmark::DoNotOptimize(row.data());
        ++step;
    }
    state.SetBytesProcessed(static_cast<int64_t>(row.size()) * state.iterations());
}
BENCHMARK(BM_TraceRow);

}  // namespace
