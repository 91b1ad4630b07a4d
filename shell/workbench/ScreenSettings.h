#pragma once

#include "settings/SettingsListener.h"

namespace tavrel {

class Backend;
class RunControlSystem;

// Acts on the screen and the running system when a settings file (at
// start-up or in a CONFIGURATION block) names a colour mode or a schedule
// rate. The colour scheme itself needs no copying: the graphics layer draws
// with the settings' scheme. Weights are kept in the settings until adapt
// mode takes them.
class ScreenSettings final : public SettingsListener {
public:
    // The system is made after the settings reader that calls this listener.
    void attach(RunControlSystem& system) { system_ = &system; }
    void attachWindow(Backend& backend) { backend_ = &backend; }

    void applyColorMode(bool monochrome) override;
    void setScheduleRate(float seconds) override;
    void setWeight(WeightVectorId vector, int index, uint16_t weight) override;
    void setScaleMode(ScaleMode mode) override;

private:
    RunControlSystem* system_ = nullptr;
    Backend* backend_ = nullptr;
};

}  // namespace tavrel
