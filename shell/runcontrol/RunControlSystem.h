#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/Keyboard.h"
#include "run/ConfiguredSystem.h"
#include "settings/Settings.h"
#include "ui/widgets/Viewport.h"

namespace tavrel {

class DialogServices;
class DisplaySegment;
class MonitorScreen;
class TextWindow;

// How the run loop steps the system; the label starts its prompt.
enum class RunMode : uint8_t { RUN = 0, CHECK = 1, MON = 2, SIM = 3 };
// Real time, simulated time, simulated schedule (every cycle time follows
// the time increment) or simulated clock.
enum class TimeMode : uint8_t { REAL_TIME = 0, SIM_TIME = 1, SIM_SCHEDULE = 2, SIM_CLOCK = 3 };

// The interactive side of running a system: the run loop that steps the
// segments while reading keys (single steps, step counts, continuous
// running, rate changes, resets, presets), the keys it shares with the
// main menu, the Segment menu and the pick lists. Every loaded segment is
// a DisplaySegment shown by the monitor.
class RunControlSystem : public ConfiguredSystem {
public:
    static constexpr float INITIAL_TIME_INCREMENT = 0.06f;
    static constexpr std::string_view PROMPT_KEYS = ":F5-Seginfo F6-Symbol F7-Reset Cont 0~9F-Steps -+Rate: ";
    // The monitor's area (percent of the screen) between the menu bar and the bottom line.
    static constexpr ScreenArea MONITOR_AREA{0, 6, 100, 95};

    // None is owned. The dialog services are also the message sink of loading.
    RunControlSystem(const Clock& clock, DialogServices& dialogs, SettingsReader& settingsReader, Settings& settings,
                     MonitorScreen& screen);
    // Loading reports to messages instead (a batch run's standard error).
    RunControlSystem(const Clock& clock, DialogServices& dialogs, MessageSink& messages,
                     SettingsReader& settingsReader, Settings& settings, MonitorScreen& screen);
    ~RunControlSystem() override;

    bool loadSegments(std::span<const std::string> fileNames) override;
    // Told after every loading of files, whether it failed or not.
    void setLoadListener(std::function<void()> listener) { loadListener_ = std::move(listener); }
    // The system's run loop: the simulation with the monitor.
    void run() override { runLoop(RunMode::SIM); }

    // Runs until Esc, F10, Alt-Q or Alt-X (the step of that pass is still
    // made); returns the last key read.
    KeyCode runLoop(RunMode mode);
    // The keys common to the run loop and the main menu; whether the key was consumed.
    bool handleKey(KeyCode key);
    // The Segment pull-down; returns the key that closed it.
    KeyCode segmentMenu();
    // Sets the input unless it is fed from the clock; an input fed from an
    // output sets that output too, so the next step feeds the typed value.
    void setInputValue(int16_t segment, int16_t input, float value);
    // A value of 0 or less is ignored. Every cycle time becomes the
    // increment in simulated-schedule mode, its loaded value otherwise.
    void setIncrement(float seconds);
    // Pick lists; -1 when cancelled or empty. kind: 0 input, 1 output, 2 local.
    int16_t chooseSegment();
    int16_t chooseVariable(int16_t segment, int kind);
    // The steps that fill a plot of the duration, less those of the time it
    // shows already (all of them when it shows that much or more); counts
    // held within int32, a time that is no number showing none.
    static int32_t stepsToFillPlot(double duration, double timeShown, double increment);
    // The rate (or the real step period) in the status window.
    void updateStatus();
    std::string statusText();

    // The monitor is laid out again before its next refresh.
    void requestRedraw() { redrawMonitor_ = true; }
    bool redrawRequested() const { return redrawMonitor_; }
    // Redraws the monitor when asked to; updates it when the current segment ran.
    void refreshMonitor();
    // The display mode of the current segment (Display menu).
    void setDisplayMode(DisplayMode mode);
    // The upper edge (percent of the screen) of the monitor's area.
    void setMonitorTop(float top);
    const ScreenArea& monitorArea() const { return monitorArea_; }

    TimeMode timeMode() const { return timeMode_; }
    // Real time clears simulated time; the others set it.
    void setTimeMode(TimeMode mode);
    bool quitRequested() const { return quitRequested_; }
    void clearQuitRequest() { quitRequested_ = false; }
    KeyCode lastKey() const { return lastKey_; }
    int16_t currentSegment() const { return currentSegment_; }
    // An index outside the loaded segments is ignored.
    void setCurrentSegment(int16_t index);
    float savedCycleTime(int16_t index) const { return savedCycleTime_[static_cast<std::size_t>(index)]; }
    // Null for an index without a segment.
    DisplaySegment* displaySegment(int16_t index) const;
    DialogServices& dialogs() { return dialogs_; }
    Settings& settings() { return settings_; }
    MonitorScreen& screen() { return screen_; }

    // Prompt of the run loop in the mode (Run and Mon show Sim in a
    // simulation-only system).
    std::string prompt(RunMode mode) const;

protected:
    bool loadSegment(int16_t index, SourceReader& reader) override;
    // Shows the prompt in the function-key line and reads a key, upper-cased.
    KeyCode readKey(const std::string& prompt);
    // Whether a key handled by handleKey asked the run to end (Esc, F10,
    // Alt-Q); the request is taken.
    bool takeStopRequest();

private:
    struct LoopState {
        RunMode mode = RunMode::SIM;
        bool running = true;
        bool continuous = false;
        int32_t steps = 0;
        int16_t preset = 0;
    };
    void readCommands(LoopState& loop, const std::string& prompt);
    void runCommand(KeyCode key, LoopState& loop);
    // The steps of the F key for the current segment's plot.
    int32_t stepsToFillPlot() const;
    // Each segment the loop addresses: the current one in Check mode, all otherwise.
    template <typename Action>
    void forAddressed(const LoopState& loop, Action action);
    void showReport(KeyCode key);

    DialogServices& dialogs_;
    Settings& settings_;
    MonitorScreen& screen_;
    std::array<float, MAX_SEGMENTS> savedCycleTime_{};
    int16_t currentSegment_ = 0;
    ScreenArea monitorArea_ = MONITOR_AREA;
    std::unique_ptr<TextWindow> monitorWindow_;
    std::unique_ptr<TextWindow> statusWindow_;
    KeyCode lastKey_ = 0;
    bool quitRequested_ = false;
    bool stopRequested_ = false;
    bool redrawMonitor_ = true;
    std::function<void()> loadListener_;
    TimeMode timeMode_ = TimeMode::SIM_TIME;
};

}  // namespace tavrel
