// The messages a candidate costs between the process that breeds it and the
// one that scores it: a member of the heating example's best list encoded
// as a job and decoded, and its three presets' results back. Counters: the
// bytes of each message.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "adapt/AdaptDriver.h"
#include "adapt/EvaluationMessages.h"
#include "core/Clock.h"
#include "core/MessageSink.h"
#include "core/RandomGenerator.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "shell/runcontrol/OffscreenShell.h"

namespace {

class QuietSink final : public tavrel::MessageSink {
public:
    void postMessage(std::string_view) override {}
};

// A candidate of the heating example after a few iterations, as a job.
tavrel::JobMessage heatingJob() {
    tavrel::ManualClock clock;
    QuietSink sink;
    tavrel::Settings settings;
    settings.testTime = 1.0f;
    tavrel::SettingsReader reader{settings, nullptr, &sink, nullptr, nullptr};
    tavrel::RandomGenerator random{1};
    tavrel::OffscreenShell screen{sink, settings};
    tavrel::AdaptDriver driver{clock, screen.dialogs(), sink, reader, settings, screen.monitor(), random};
    driver.setConsole(nullptr);
    const std::vector<std::string> files{TAVREL_EXAMPLES "/heating/heating.sys"};
    if (!driver.loadSegments(files)) return {};
    driver.setSimulatedTime(true);
    driver.setTimeIncrement(0.06f);
    driver.maxIteration = 20;
    driver.runAdaptMode();
    return {7, driver.bestList().item(0), true};
}

void BM_CandidateMessages(benchmark::State& state) {
    const tavrel::JobMessage job = heatingJob();
    if (job.genes.ruleTable.empty()) {
        state.SkipWithError("cannot load the heating example");
        return;
    }
    const tavrel::ResultMessage result{7, {0.91f, 0.87f, 0.95f}, {}};
    std::size_t jobBytes = 0, resultBytes = 0;
    for (auto _ : state) {
        const tavrel::MessageBytes sent = tavrel::encodeJob(job);
        tavrel::JobMessage received;
        std::string reason;
        benchmark::DoNotOptimize(tavrel::decodeJob(sent, received, reason));
        const tavrel::MessageBytes answer = tavrel::encodeResult(result);
        tavrel::ResultMessage back;
        benchmark::DoNotOptimize(tavrel::decodeResult(answer, back, reason));
        jobBytes = sent.size();
        resultBytes = answer.size();
    }
    state.counters["job_bytes"] = static_cast<double>(jobBytes);
    state.counters["result_bytes"] = static_cast<double>(resultBytes);
}
BENCHMARK(BM_CandidateMessages);

}  // namespace
