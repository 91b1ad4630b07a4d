#pragma once

#include <string>
#include <vector>

#include "adapt/AdaptDriver.h"
#include "core/Clock.h"
#include "core/RandomGenerator.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "shell/runcontrol/OffscreenShell.h"
#include "tests/support/CollectingMessageSink.h"

namespace tavrel::testing {

inline std::string heatingSystem() { return std::string(TAVREL_EXAMPLES) + "/heating/heating.sys"; }

// The heating example loaded into an adapt driver without a screen:
// simulated time in steps of 0.06 s, TEST_TIME 1, seed 5.
struct HeatingAdaptDriver {
    HeatingAdaptDriver() {
        settings.testTime = 1.0f;
        driver.setConsole(nullptr);
        driver.setSimulatedTime(true);
        driver.setTimeIncrement(0.06f);
        const std::vector<std::string> files{heatingSystem()};
        loaded = driver.loadSegments(files);
    }

    ManualClock clock;
    CollectingMessageSink messages;
    Settings settings;
    SettingsReader settingsReader{settings, nullptr, &messages, nullptr, nullptr};
    OffscreenShell screen{messages, settings};
    RandomGenerator random{5};
    AdaptDriver driver{clock, screen.dialogs(), messages, settingsReader, settings, screen.monitor(), random};
    bool loaded = false;
};

// The mean of a candidate's per-preset results, as its score is taken.
inline float average(const std::vector<float>& results) {
    float sum = 0.0f;
    for (const float r : results) sum += r;
    return results.empty() ? 0.0f : sum / static_cast<float>(results.size());
}

}  // namespace tavrel::testing
