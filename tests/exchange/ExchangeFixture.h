#pragma once

#include <fl/Headers.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "engine/FuzzySet.h"
#include "engine/RuleBase.h"
#include "engine/ScaledValue.h"
#include "language/NameText.h"
#include "language/Segment.h"
#include "run/ConfiguredSystem.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "tests/support/CollectingMessageSink.h"
#include "tests/support/TempDirectory.h"

namespace tavrel::testing {

// A segment to load: from a file under the examples, or, where text is
// given, from that text as a file of its own.
struct SegmentSource {
    const char* file;
    const char* segment;
    const char* text = nullptr;
};

// Segments loaded from files the way the batch tool loads them.
class LoadedSystem {
public:
    LoadedSystem() : settingsReader_(settings_, nullptr, &sink_, nullptr, nullptr), system_(clock_, sink_, settingsReader_) {
        system_.setConsole(nullptr);
    }
    bool load(const std::string& file) { return system_.loadFile(file); }
    // The source's segment; null, with a test failure, when it is missing.
    Segment* load(const SegmentSource& source) {
        const std::string file = source.text != nullptr
                                     ? directory_.writeFile(std::string(source.segment) + ".seg", source.text)
                                     : std::string(TAVREL_EXAMPLES "/") + source.file;
        Segment* found = load(file) ? segment(source.segment) : nullptr;
        if (found == nullptr) {
            ADD_FAILURE() << "no segment " << source.segment << " loaded from " << file << ": "
                          << (sink_.lines.empty() ? std::string() : sink_.lines.back());
        }
        return found;
    }
    // The segment of that name; null when there is none.
    Segment* segment(const std::string& name) const {
        for (int16_t i = 0; i < system_.segmentCount(); ++i) {
            if (system_.segment(i)->name() == name) return system_.segment(i);
        }
        return nullptr;
    }
    const std::vector<std::string>& messages() const { return sink_.lines; }

private:
    TempDirectory directory_;
    CollectingMessageSink sink_;
    Settings settings_;
    SettingsReader settingsReader_;
    SystemClock clock_;
    ConfiguredSystem system_;
};

// The rule part of a cycle: inputs take their codes, antecedent sets their
// degrees, every output's rule base infers.
inline void inferWithCodes(Segment& segment, const std::vector<uint16_t>& inputCodes) {
    for (int16_t k = 0; k < segment.inputCount(); ++k) segment.input(k)->set(inputCodes[k]);
    for (int16_t j = 0; j < segment.setCount(); ++j) segment.set(j)->membership();
    for (int16_t o = 0; o < segment.outputCount(); ++o) {
        if (segment.ruleBase(o) != nullptr) segment.ruleBase(o)->infer();
    }
}

// A fuzzylite engine from FCL text, with its rules loaded.
inline std::unique_ptr<fl::Engine> fuzzyliteFromFcl(const std::string& fcl) {
    std::unique_ptr<fl::Engine> engine(fl::FclImporter().fromString(fcl));
    for (fl::RuleBlock* block : engine->ruleBlocks()) block->loadRules(engine.get());
    return engine;
}

}  // namespace tavrel::testing
