// One iteration of adapt mode on the heating example, headless with the
// monitor off and the adapt files off: breeding a candidate from the best
// list, running it through the three presets (warm-up plus samples each),
// inserting it. The argument is TEST_TIME in seconds (2 is the default, 15
// what examples/heating/adapt.cfg uses). Counters: the share of the time
// spent in system steps and the steps per iteration. Later candidates meet a
// fuller, better best list, so every run times the same number of
// iterations, which makes its figures comparable.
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

// The time of one clock reading. Timing a step takes two, and the step's
// time includes about one of them: the end of the reading before it and the
// start of the one after.
std::chrono::nanoseconds clockReadingCost() {
    constexpr int READINGS = 100000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < READINGS; ++i) benchmark::DoNotOptimize(std::chrono::steady_clock::now());
    return (std::chrono::steady_clock::now() - start) / READINGS;
}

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
    driver.maxIteration = 1;
    driver.runAdaptMode();  // the initial clone fills the list's first place
    driver.stepTime = {};
    driver.steps = 0;

    // One run of adapt mode times all iterations.
    const auto iterations = static_cast<int16_t>(state.max_iterations);
    const auto start = std::chrono::steady_clock::now();
    while (state.KeepRunningBatch(iterations)) {
        driver.maxIteration = static_cast<int16_t>(driver.iteration() + iterations);
        driver.runAdaptMode();
    }
    const auto total = std::chrono::steady_clock::now() - start;
    const auto reading = clockReadingCost();
    const auto stepTime = driver.stepTime - driver.steps * reading;
    const auto untimedTotal = total - driver.steps * 2 * reading;
    state.SetItemsProcessed(state.iterations());
    state.counters["step_share"] =
        static_cast<double>(stepTime.count()) / static_cast<double>(untimedTotal.count());
    state.counters["steps_per_iteration"] =
        static_cast<double>(driver.steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AdaptIteration)->Arg(2)->Iterations(20000);
BENCHMARK(BM_AdaptIteration)->Arg(15)->Iterations(1000);

// Iterations in batches: TEST_TIME, the batch size and the threads that
// score a batch (1: the driver's own system). With one thread, step_share
// is the share of the time in system steps; the rest (breeding, insertion,
// the start of each preset) bounds the serial share from above.
void BM_AdaptBatch(benchmark::State& state) {
    tavrel::ManualClock clock;
    SilentSink sink;
    tavrel::Settings settings;
    settings.windowSplit = 100.0f;
    settings.testTime = static_cast<float>(state.range(0));
    settings.adaptBatch = static_cast<int16_t>(state.range(1));
    const auto threads = static_cast<int>(state.range(2));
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
    std::string reason;
    if (threads > 1 && !driver.startWorkers(threads, reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    driver.maxIteration = 1;
    driver.runAdaptMode();
    driver.stepTime = {};
    driver.steps = 0;

    const auto iterations = static_cast<int16_t>(state.max_iterations);
    const auto start = std::chrono::steady_clock::now();
    while (state.KeepRunningBatch(iterations)) {
        driver.maxIteration = static_cast<int16_t>(driver.iteration() + iterations);
        driver.runAdaptMode();
    }
    const auto total = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed(state.iterations());
    if (threads == 1) {
        const auto reading = clockReadingCost();
        const auto stepTime = driver.stepTime - driver.steps * reading;
        const auto untimedTotal = total - driver.steps * 2 * reading;
        state.counters["step_share"] =
            static_cast<double>(stepTime.count()) / static_cast<double>(untimedTotal.count());
    }
}
BENCHMARK(BM_AdaptBatch)->Args({15, 1, 1})->Iterations(1600)->UseRealTime();
BENCHMARK(BM_AdaptBatch)->Args({15, 16, 1})->Iterations(1600)->UseRealTime();
BENCHMARK(BM_AdaptBatch)->Args({15, 16, 2})->Iterations(1600)->UseRealTime();

}  // namespace
