// A system configuration file (segment blocks of every kind and
// CONFIGURATION blocks) loaded as the batch tool loads it; a system that
// loads is initialised, set to each preset and run for a few steps.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInputFile.h"
#include "fuzz/QuietSystem.h"
#include "language/Segment.h"

namespace {

constexpr int STEPS = 20;
constexpr int16_t MAX_PRESETS_RUN = 4;

void runLoadedSystem(tavrel::ConfiguredSystem& system, const tavrel::Settings& settings) {
    system.setSimulatedTime(true);
    system.setTimeIncrement(settings.simScheduleRate > 0.0f ? settings.simScheduleRate : 0.06f);
    system.initializeAll();
    const int16_t presets = system.maxPresetCount() < MAX_PRESETS_RUN ? system.maxPresetCount() : MAX_PRESETS_RUN;
    for (int16_t preset = 0; preset < presets; ++preset) {
        for (int16_t i = 0; i < system.segmentCount(); ++i) system.segment(i)->runPreset(preset);
    }
    for (int step = 0; step < STEPS; ++step) system.step();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static tavrel::fuzz::FuzzInputFile input;

    tavrel::fuzz::QuietSystem loaded;
    if (loaded.system.loadFile(input.write(data, size))) runLoadedSystem(loaded.system, loaded.settings);
    return 0;
}
