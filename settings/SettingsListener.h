#pragma once

#include <cstdint>

#include "ui/backends/WindowScaling.h"

namespace tavrel {

// The weighted choices whose weights the settings file sets.
enum class WeightVectorId { AdaptAction, InputSetAdjustment };

// What the application does at once when the settings file names one of
// these keys; the values are in the settings object as well.
class SettingsListener {
public:
    virtual ~SettingsListener() = default;
    // The colour or monochrome scheme was applied to the settings.
    virtual void applyColorMode(bool monochrome) = 0;
    // A schedule rate above 0 for the running system.
    virtual void setScheduleRate(float seconds) = 0;
    virtual void setWeight(WeightVectorId vector, int index, uint16_t weight) = 0;
    // How the window scales the screen.
    virtual void setScaleMode(ScaleMode mode) = 0;
};

}  // namespace tavrel
