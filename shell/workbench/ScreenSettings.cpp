/*
 * Passes settings changes on to the running system and the window once they are attached; before
 * attaching, each call does nothing, and weights are ignored here.
 */
#include "shell/workbench/ScreenSettings.h"

#include "shell/runcontrol/RunControlSystem.h"
#include "ui/backends/Backend.h"

namespace tavrel {

void ScreenSettings::applyColorMode(bool) {
    if (system_) system_->requestRedraw();
}

void ScreenSettings::setScheduleRate(float seconds) {
    if (system_) system_->setIncrement(seconds);
}

void ScreenSettings::setWeight(WeightVectorId, int, uint16_t) {}

void ScreenSettings::setScaleMode(ScaleMode mode) {
    if (backend_) backend_->setScaleMode(mode);
}

}  // namespace tavrel
