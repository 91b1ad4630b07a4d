// One step of the heating example in simulation mode with the monitor in
// whole mode: values under the columns, rule marks, strip charts and the
// fuzzy output view of the controller's CHANGE with four rules shown, all
// drawn into the framebuffer, headless. Items are monitored steps.
#include <benchmark/benchmark.h>

#include <string_view>

#include "core/Clock.h"
#include "core/MessageSink.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/monitor/DisplaySegment.h"
#include "shell/monitor/MonitorScreen.h"
#include "shell/runcontrol/RunControlSystem.h"
#include "ui/backends/HeadlessBackend.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/WindowSystem.h"

namespace {

class SilentSink final : public tavrel::MessageSink {
public:
    void postMessage(std::string_view) override {}
};

void BM_MonitoredStep(benchmark::State& state) {
    using namespace tavrel;
    Framebuffer screen;
    HeadlessBackend keyboard;
    SilentSink console;
    Graphics graphics(screen, keyboard, console);
    if (!graphics.initGraphics()) {
        state.SkipWithError("fonts missing");
        return;
    }
    WindowSystem windows(graphics, console);
    Settings settings;
    DialogServices dialogs(windows);
    SettingsReader settingsReader(settings, nullptr, &console, nullptr, nullptr);
    MonitorScreen monitor(windows, settings);
    ManualClock clock;
    RunControlSystem system(clock, dialogs, settingsReader, settings, monitor);
    system.setConsole(nullptr);
    system.setSimulationOnly(true);
    if (!system.loadFile(TAVREL_EXAMPLES "/heating/heating.sys")) {
        state.SkipWithError("cannot load the heating example");
        return;
    }
    dialogs.closeMessageBox();  // the box loading posted to
    system.initializeAll();
    system.setCurrentSegment(1);
    DisplaySegment& controller = *system.displaySegment(1);
    for (int16_t rule = 0; rule < 4; ++rule) controller.setRuleShown(rule, true);
    controller.setShowFiring(true);
    system.setDisplayMode(DisplayMode::DISPLAY_WHOLE);
    system.refreshMonitor();
    for (auto _ : state) {
        system.step();
        system.refreshMonitor();
        benchmark::DoNotOptimize(screen.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MonitoredStep);

}  // namespace
