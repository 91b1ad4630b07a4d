// One iteration of adapt mode on the heating example, headless with the
// monitor off and the adapt files off: breeding a candidate from the best
// list, running it through the three presets (warm-up plus samples each),
// inserting it. The argument is TEST_TIME in seconds (2 is the default, 15
// what examples/heating/adapt.cfg uses). Counters: the share of the time
// spent in system steps and the steps per iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "adapt/AdaptDriver.h"
#include "core/Clock.h"
#include "core/MessageSink.h"
#include "core/RandomGenerator.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "shell/runcontrol/OffscreenShell.h"

namespace {

class SilentSink final : public tavrel::MessageSink {
public:
    void postMessage(std::string_view) override {}
};

// Measures the time its system steps take.
class TimedDriver final : public tavrel::AdaptDriver {
public:
    using AdaptDriver::AdaptDriver;
    std::chrono::nanoseconds stepTime{0};
    int64_t steps = 0;

protected:
    void runCycle() override {
        const auto start = std::chrono::steady_clock::now();
        step();
        stepTime += std::chrono::steady_clock::now() - start;
        ++steps;
    }
};

void BM_AdaptIteration(benchmark::State& state) {
    tavrel::ManualClock clock;
    SilentSink sink;
    tavrel::Settings settings;
    settings.windowSplit = 100.0f;
    settings.testTime = static_cast<float>(state.range(0));
    tavrel::SettingsReader settingsReader(settings, nullptr, &sink, nullptr, nullptr);
    tavrel::RandomGenerator random(1);
    tavrel::OffscreenShell screen(sink, settings);
    TimedDriver driver(clock, screen.dialogs(), sink, settingsReader, settings, screen.monitor(), random);
    driver.setConsole(nullptr);
    driver.setSimulationOnly(true);
    const std::vector<std::string> files{TAVREL_EXAMPLES "/heating/heating.sys"};
    if (!driver.loadSegments(files)) {
        state.SkipWithError("cannot load the heating example");
        return;
    }
    driver.setSimulatedTime(true);
    driver.setTimeIncrement(0.06f);
    driver.maxIteration = 1;  // every call runs one more iteration
    driver.runAdaptMode();    // the initial clone fills the list's first place
    driver.stepTime = {};
    driver.steps = 0;

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) driver.runAdaptMode();
    const auto total = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed(state.iterations());
    state.counters["step_share"] =
        static_cast<double>(driver.stepTime.count()) / static_cast<double>(total.count());
    state.counters["steps_per_iteration"] =
        static_cast<double>(driver.steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AdaptIteration)->Arg(2)->Arg(15);

}  // namespace
