#pragma once

#include "core/Clock.h"
#include "fuzz/DiscardingMessageSink.h"
#include "run/ConfiguredSystem.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"

namespace tavrel::fuzz {

// A system loaded as the batch tool loads one, on a clock that stands still,
// with its messages discarded and nothing printed.
struct QuietSystem {
    QuietSystem() {
        system.setConsole(nullptr);
        system.setSimulationOnly(true);
    }

    DiscardingMessageSink sink;
    ManualClock clock;
    Settings settings;
    SettingsReader settingsReader{settings, nullptr, &sink, nullptr, nullptr};
    ConfiguredSystem system{clock, sink, settingsReader};
};

}  // namespace tavrel::fuzz
