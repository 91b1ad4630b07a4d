#pragma once

// The heating example (plant, fuzzy controller, score) loaded and initialised
// for the benchmarks, over simulated time with the default increment.
#include <string_view>

#include "core/Clock.h"
#include "core/MessageSink.h"
#include "run/ConfiguredSystem.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"

namespace tavrel::bench {

class HeatingSystem {
public:
    HeatingSystem() {
        system_.setConsole(nullptr);
        system_.setSimulationOnly(true);
        loaded_ = system_.loadFile(TAVREL_EXAMPLES "/heating/heating.sys");
        system_.setSimulatedTime(true);
        system_.setTimeIncrement(0.06f);
        if (loaded_) system_.initializeAll();
    }
    bool loaded() const { return loaded_; }
    ConfiguredSystem& system() { return system_; }

private:
    class SilentSink final : public MessageSink {
    public:
        void postMessage(std::string_view) override {}
    };
    ManualClock clock_;
    SilentSink sink_;
    Settings settings_;
    SettingsReader settingsReader_{settings_, nullptr, &sink_, nullptr, nullptr};
    ConfiguredSystem system_{clock_, sink_, settingsReader_};
    bool loaded_ = false;
};

}  // namespace tavrel::bench
