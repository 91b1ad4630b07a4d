/*
 * A SettingsListener test double: each callback appends its arguments to its own public vector, in
 * call order, so a test can compare everything the settings asked for with an expected list.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "settings/SettingsListener.h"

namespace tavrel::testing {

// Remembers what the settings asked the application to do at once.
class RecordingSettingsListener final : public SettingsListener {
public:
    // One recorded setWeight call; the defaulted equality lets a test compare a whole weights
    // vector with EXPECT_EQ.
    struct Weight {
        WeightVectorId vector;
        int index;
        uint16_t weight;
        bool operator==(const Weight&) const = default;
    };

    void applyColorMode(bool monochrome) override { colorModes.push_back(monochrome); }
    void setScheduleRate(float seconds) override { scheduleRates.push_back(seconds); }
    void setWeight(WeightVectorId vector, int index, uint16_t weight) override {
        weights.push_back({vector, index, weight});
    }

    void setScaleMode(ScaleMode mode) override { scaleModes.push_back(mode); }

    std::vector<bool> colorModes;
    std::vector<ScaleMode> scaleModes;
    std::vector<float> scheduleRates;
    std::vector<Weight> weights;
};

}  // namespace tavrel::testing
