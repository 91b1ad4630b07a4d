#include "adapt/EvaluationWorker.h"

#include <algorithm>
#include <stdexcept>

#include "adapt/AdaptContext.h"
#include "adapt/AdaptDriver.h"
#include "adapt/AdaptSegment.h"
#include "adapt/BestItem.h"
#include "adapt/PresetJudgement.h"
#include "core/Clock.h"
#include "core/MessageSink.h"
#include "core/RandomGenerator.h"
#include "engine/ScaledValue.h"
#include "run/ConfiguredSystem.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "shell/runcontrol/OffscreenShell.h"

namespace tavrel {

namespace {

// Keeps what loading reports, for the message of a load that fails.
class LoadMessages final : public MessageSink {
public:
    void postMessage(std::string_view line) override {
        // Reports are joined with "; " into the text of a load failure.
        if (!text.empty()) text += "; ";
        text += line;
    }
    std::string text;
};

// Genes that come from elsewhere are checked against the adapt segment
// before they are given to it.
void checkShape(const BestItem& genes, const AdaptSegment& candidate) {
    // The sets must hold VALUES_PER_SET words per set of the segment, and the gains one value per
    // output.
    const auto sets = static_cast<std::size_t>(candidate.setCount()) * BestItem::VALUES_PER_SET;
    if (genes.sets.size() != sets) throw std::runtime_error("its input sets do not fit the adapt segment");
    if (genes.gains.size() != static_cast<std::size_t>(candidate.outputCount())) {
        throw std::runtime_error("its gains do not fit the outputs of the adapt segment");
    }
    const auto width = static_cast<std::size_t>(candidate.ruleWidth());
    // The rule table must be whole rules of ruleWidth bytes with one enabled flag per rule: with
    // width 4, a 12-byte table needs exactly 3 flags.
    if (genes.ruleTable.size() % width != 0 || genes.enabledFlags.size() != genes.ruleTable.size() / width) {
        throw std::runtime_error("its rule table does not fit the adapt segment");
    }
}

}  // namespace

// Everything a worker owns; the settings a CONFIGURATION block may change
// are its own copy, never the program's.
struct EvaluationWorker::Parts {
    SystemClock clock;
    LoadMessages messages;
    Settings settings;
    // Members are built in declaration order and each refers to members above it, so the order
    // must stay.
    SettingsReader settingsReader{settings, nullptr, &messages, nullptr, nullptr};
    ConfiguredSystem system{clock, messages, settingsReader};
    OffscreenShell shell{messages, settings};
    RandomGenerator random;
    AdaptContext context{random, shell.monitor()};
    std::unique_ptr<AdaptSegment> candidate;
};

EvaluationWorker::EvaluationWorker(const EvaluationSetup& setup)
    : parts_(std::make_unique<Parts>()), setup_(setup) {
    ConfiguredSystem& system = parts_->system;
    system.setConsole(nullptr);
    // Inputs are linked as the files load, and how depends on this.
    system.setSimulationOnly(setup.simulationOnly);
    system.setSimulatedTime(true);
    if (!system.loadSegments(setup.files)) {
        throw std::runtime_error("a worker could not load the system: " + parts_->messages.text);
    }
    const Segment* adaptSegment = system.segment(setup.adaptIndex);
    const Segment* evaluation = system.segment(setup.evaluationIndex);
    // Both indices must name segments, and the result index must name an output of the evaluation
    // segment, before evaluate uses them.
    if (adaptSegment == nullptr || evaluation == nullptr || setup.evaluationResultIndex < 0 ||
        setup.evaluationResultIndex >= evaluation->outputCount()) {
        throw std::runtime_error("a worker's system has not the adapt and evaluation segments of the driver's");
    }
    system.setFeedback(setup.feedback);
    parts_->context.displayRules = false;
    parts_->candidate = std::make_unique<AdaptSegment>(*adaptSegment, parts_->context);
}

EvaluationWorker::~EvaluationWorker() {
    // Takes the candidate out of the adapt segment's place before Parts, which owns both, is
    // destroyed.
    if (parts_ != nullptr) parts_->system.setStandIn(setup_.adaptIndex, nullptr);
}

std::vector<float> EvaluationWorker::evaluate(const BestItem& genes, float minScore, bool stopOnFailure) {
    SegmentSystem& system = parts_->system;
    AdaptSegment& candidate = *parts_->candidate;
    checkShape(genes, candidate);
    restoreBestItem(candidate, genes);
    if (!candidate.validate() || !candidate.decodeRules(true, genes.enabledFlags)) {
        throw std::runtime_error("its rules do not compile in the worker's system");
    }
    system.setStandIn(setup_.adaptIndex, &candidate);
    // Every candidate starts from the state loading left, so its results depend on its genes
    // alone.
    system.restoreLoadedState();

    const float cycle = candidate.cycleTime();
    system.setTimeIncrement(cycle);
    int16_t presets = 1;
    for (int16_t i = 0; i < system.segmentCount(); ++i) {
        if (Segment* s = system.segment(i)) {
            s->setCycleTime(cycle);
            // The number of presets run is the largest count of any segment, and at least 1.
            presets = std::max(presets, s->presetCount());
        }
    }
    // These steps run before sampling, and their outputs are not counted.
    const int32_t warmUp = AdaptDriver::warmUpSteps(setup_.testTime, cycle);
    const int16_t samples = std::max<int16_t>(setup_.evalSamples, 1);
    const ScaledValue& result = *system.segment(setup_.evaluationIndex)->output(setup_.evaluationResultIndex);
    std::vector<float> results;
    PresetJudgement judgement(minScore, stopOnFailure);
    for (int16_t i = 0; i < presets; ++i) {
        for (int16_t s = 0; s < system.segmentCount(); ++s) {
            if (Segment* seg = system.segment(s)) {
                seg->runInitialization();
                seg->runPreset(i);
            }
        }
        for (int32_t n = 0; n < warmUp; ++n) system.step();
        float total = 0.0f;
        // Each sample is one step, and the preset's result is the average of evalSamples readings
        // (at least 1): readings 1, 2, 3 and 2 give 2.0.
        for (int16_t n = 0; n < samples; ++n) {
            system.step();
            total += result.decode(result.current());
        }
        const float value = total / samples;
        results.push_back(value);
        // When judgement refuses a value, the remaining presets are skipped, so results can be
        // shorter than the preset count.
        if (!judgement.add(value)) break;
    }
    system.setStandIn(setup_.adaptIndex, nullptr);
    return results;
}

}  // namespace tavrel
