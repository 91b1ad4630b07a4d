// One step of the heating example's three segments (plant, fuzzy controller,
// score) per iteration; items are segment cycles.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/MessageSink.h"
#include "run/ConfiguredSystem.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"

namespace {

class SilentSink final : public tavrel::MessageSink {
public:
    void postMessage(std::string_view) override {}
};

void BM_SystemStep(benchmark::State& state) {
    tavrel::ManualClock clock;
    SilentSink sink;
    tavrel::Settings settings;
    tavrel::SettingsReader settingsReader(settings, nullptr, &sink, nullptr, nullptr);
    tavrel::ConfiguredSystem system(clock, sink, settingsReader);
    system.setConsole(nullptr);
    system.setSimulationOnly(true);
    if (!system.loadFile(TAVREL_EXAMPLES "/heating/heating.sys")) {
        state.SkipWithError("cannot load the heating example");
        return;
    }
    system.setSimulatedTime(true);
    system.setTimeIncrement(0.06f);
    system.initializeAll();
    int64_t cycles = 0;
    for (auto _ : state) {
        system.step();
        for (int16_t i = 0; i < system.segmentCount(); ++i) cycles += system.runRecord(i).ran;
    }
    state.SetItemsProcessed(cycles);
}
BENCHMARK(BM_SystemStep);

}  // namespace
