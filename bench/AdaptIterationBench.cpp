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

// The heating example in a timed batch driver, loaded and past its first
// iteration (the initial clone fills the list's first place).
class HeatingAdaptRun {
public:
    HeatingAdaptRun(float testTime, int16_t batch) {
        settings_.windowSplit = 100.0f;
        settings_.testTime = testTime;
        settings_.adaptBatch = batch;
        driver_.setConsole(nullptr);
        driver_.setSimulationOnly(true);
        const std::vector<std::string> files{TAVREL_EXAMPLES "/heating/heating.sys"};
        loaded_ = driver_.loadSegments(files);
        driver_.setSimulatedTime(true);
        driver_.setTimeIncrement(0.06f);
    }

    bool loaded() const { return loaded_; }
    TimedDriver& driver() { return driver_; }

    void runFirstIteration() {
        driver_.maxIteration = 1;
        driver_.runAdaptMode();
        driver_.stepTime = {};
        driver_.steps = 0;
    }

    // One run of adapt mode for each batch of the benchmark's iterations;
    // the whole time they took.
    std::chrono::nanoseconds timeIterations(benchmark::State& state) {
        const auto iterations = static_cast<int16_t>(state.max_iterations);
        const auto start = std::chrono::steady_clock::now();
        while (state.KeepRunningBatch(iterations)) {
            driver_.maxIteration = static_cast<int16_t>(driver_.iteration() + iterations);
            driver_.runAdaptMode();
        }
        state.SetItemsProcessed(state.iterations());
        return std::chrono::steady_clock::now() - start;
    }

    // The share of the time spent in system steps, less the clock readings
    // that timed them.
    double stepShare(std::chrono::nanoseconds total) const {
        const auto reading = clockReadingCost();
        const auto stepTime = driver_.stepTime - driver_.steps * reading;
        const auto untimedTotal = total - driver_.steps * 2 * reading;
        return static_cast<double>(stepTime.count()) / static_cast<double>(untimedTotal.count());
    }

private:
    tavrel::ManualClock clock_;
    SilentSink sink_;
    tavrel::Settings settings_;
    tavrel::SettingsReader settingsReader_{settings_, nullptr, &sink_, nullptr, nullptr};
    tavrel::RandomGenerator random_{1};
    tavrel::OffscreenShell screen_{sink_, settings_};
    TimedDriver driver_{clock_, screen_.dialogs(), sink_, settingsReader_, settings_, screen_.monitor(), random_};
    bool loaded_ = false;
};

void BM_AdaptIteration(benchmark::State& state) {
    HeatingAdaptRun run(static_cast<float>(state.range(0)), 1);
    if (!run.loaded()) {
        state.SkipWithError("cannot load the heating example");
        return;
    }
    run.runFirstIteration();
    const auto total = run.timeIterations(state);
    state.counters["step_share"] = run.stepShare(total);
    state.counters["steps_per_iteration"] =
        static_cast<double>(run.driver().steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AdaptIteration)->Arg(2)->Iterations(20000);
BENCHMARK(BM_AdaptIteration)->Arg(15)->Iterations(1000);

// Iterations in batches: TEST_TIME, the batch size and the threads that
// score a batch (1: the driver's own system). With one thread, step_share
// is the share of the time in system steps; the rest (breeding, insertion,
// the start of each preset) bounds the serial share from above.
void BM_AdaptBatch(benchmark::State& state) {
    HeatingAdaptRun run(static_cast<float>(state.range(0)), static_cast<int16_t>(state.range(1)));
    const auto threads = static_cast<int>(state.range(2));
    if (!run.loaded()) {
        state.SkipWithError("cannot load the heating example");
        return;
    }
    std::string reason;
    if (threads > 1 && !run.driver().startWorkers(threads, reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    run.runFirstIteration();
    const auto total = run.timeIterations(state);
    if (threads == 1) state.counters["step_share"] = run.stepShare(total);
}
BENCHMARK(BM_AdaptBatch)->Args({15, 1, 1})->Iterations(1600)->UseRealTime();
BENCHMARK(BM_AdaptBatch)->Args({15, 16, 1})->Iterations(1600)->UseRealTime();
BENCHMARK(BM_AdaptBatch)->Args({15, 16, 2})->Iterations(1600)->UseRealTime();

}  // namespace
