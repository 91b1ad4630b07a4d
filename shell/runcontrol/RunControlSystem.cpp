/*
 * Runs the system interactively. runLoop refreshes the monitor, reads keys when its step count
 * runs out or a key is waiting, then steps the segments, until a stop or Alt-X. Each key goes
 * first to handleKey (printing, help, info, stop and quit, segment switching, reports, scrolling).
 * Only keys it leaves go to runCommand, which sets step counts, the rate, resets, presets and
 * zeroed inputs. Loading, segment changes and layout changes set a redraw flag, and the next
 * refresh lays out the current segment again. displaySegment casts each segment to DisplaySegment,
 * the type loadSegment creates.
 */
#include "shell/runcontrol/RunControlSystem.h"

#include <algorithm>
#include <cstdio>

#include "core/KeyCodes.h"
#include "core/TruncatedCount.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/dialogs/SystemInfo.h"
#include "shell/monitor/DisplaySegment.h"
#include "shell/monitor/MonitorScreen.h"
#include "shell/monitor/SegmentReports.h"
#include "shell/runcontrol/SegmentMenu.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/TextWindow.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {

namespace {

// Indexed by RunMode, whose values run from 0 to 3 in this order.
constexpr const char* MODE_LABELS[] = {"Run ", "Check ", "Mon ", "Sim "};
// Control-key codes are the letter's place in the alphabet: P is 16 and V is 22.
constexpr KeyCode KEY_CTRL_P = 16;
constexpr KeyCode KEY_CTRL_V = 22;
// The hard copy leaves out the bottom rows (the function-key line).
constexpr int PRINT_BOTTOM_ROWS = 28;
// An increment this close to 0 is 0 (what is left of repeated "-" in float arithmetic).
constexpr float SMALLEST_INCREMENT = 1e-6f;
constexpr float STATUS_TEXT_Y = 10;

// Only ASCII lower-case letters change, so command letters work in either case and other keys pass
// unchanged.
KeyCode upperCase(KeyCode key) { return key >= 'a' && key <= 'z' ? static_cast<KeyCode>(key - 'a' + 'A') : key; }

}  // namespace

RunControlSystem::RunControlSystem(const Clock& clock, DialogServices& dialogs, SettingsReader& settingsReader,
                                   Settings& settings, MonitorScreen& screen)
    : RunControlSystem(clock, dialogs, dialogs, settingsReader, settings, screen) {}

RunControlSystem::RunControlSystem(const Clock& clock, DialogServices& dialogs, MessageSink& messages,
                                   SettingsReader& settingsReader, Settings& settings, MonitorScreen& screen)
    : ConfiguredSystem(clock, messages, settingsReader),
      dialogs_(dialogs),
      settings_(settings),
      screen_(screen),
      monitorWindow_(std::make_unique<TextWindow>(screen.windows(), ScreenArea{0, 0, 100, 100}, true, false)),
      statusWindow_(std::make_unique<TextWindow>(screen.windows(), ScreenArea{80, 0, 100, 3}, true, false)) {
    // The system starts in simulated time at the initial increment, which matches the SIM_TIME
    // default of timeMode_.
    setSimulatedTime(true);
    setTimeIncrement(INITIAL_TIME_INCREMENT);
}

RunControlSystem::~RunControlSystem() = default;

bool RunControlSystem::loadSegment(int16_t index, SourceReader& reader) {
    // The segment is registered before it loads, so it exists at its index even if loading fails;
    // the reference stays valid because only ownership moves.
    auto created = std::make_unique<DisplaySegment>(index, &messages(), screen_);
    DisplaySegment& segment = *created;
    setSegment(index, std::move(created));
    const bool loaded = segment.load(reader, loadOptions());
    // The loaded cycle time is kept so setIncrement can restore it outside simulated-schedule
    // mode.
    if (index >= 0 && index < MAX_SEGMENTS) savedCycleTime_[static_cast<std::size_t>(index)] = segment.cycleTime();
    redrawMonitor_ = true;
    return loaded;
}

bool RunControlSystem::loadSegments(std::span<const std::string> fileNames) {
    const bool loaded = ConfiguredSystem::loadSegments(fileNames);
    if (loaded) redrawMonitor_ = true;
    // The listener is called after every loading, failed or not, once the redraw flag is set.
    if (loadListener_) loadListener_();
    return loaded;
}

DisplaySegment* RunControlSystem::displaySegment(int16_t index) const {
    return static_cast<DisplaySegment*>(segment(index));
}

void RunControlSystem::setCurrentSegment(int16_t index) {
    if (index < 0 || index >= segmentCount()) return;
    currentSegment_ = index;
    redrawMonitor_ = true;
}

void RunControlSystem::setDisplayMode(DisplayMode mode) {
    if (DisplaySegment* shown = displaySegment(currentSegment_)) shown->setDisplayMode(mode);
    redrawMonitor_ = true;
}

void RunControlSystem::setMonitorTop(float top) {
    monitorArea_.top = top;
    redrawMonitor_ = true;
}

bool RunControlSystem::takeStopRequest() {
    const bool requested = stopRequested_;
    stopRequested_ = false;
    return requested;
}

void RunControlSystem::setTimeMode(TimeMode mode) {
    timeMode_ = mode;
    setSimulatedTime(mode != TimeMode::REAL_TIME);
}

std::string RunControlSystem::prompt(RunMode mode) const {
    if (simulationOnly() && (mode == RunMode::RUN || mode == RunMode::MON)) mode = RunMode::SIM;
    return std::string(MODE_LABELS[static_cast<int>(mode)]) + std::string(PROMPT_KEYS);
}

void RunControlSystem::refreshMonitor() {
    DisplaySegment* shown = displaySegment(currentSegment_);
    if (shown == nullptr) return;
    // Layout runs only on request and clears the monitor window first; otherwise the segment is
    // only updated, and only once its run record says it has run.
    if (redrawMonitor_) {
        monitorWindow_->clear(false);
        shown->layout(monitorArea_);
        redrawMonitor_ = false;
    }
    if (runRecord(currentSegment_).ran) shown->update(time());
}

KeyCode RunControlSystem::runLoop(RunMode mode) {
    LoopState loop;
    loop.mode = mode;
    if (simulationOnly() && (mode == RunMode::RUN || mode == RunMode::MON)) loop.mode = RunMode::SIM;
    const std::string text = prompt(loop.mode);
    stopRequested_ = false;
    // A current index left past the end goes back to 0.
    if (currentSegment_ >= segmentCount()) currentSegment_ = 0;
    // Fired rules are marked while the segments run (the mark column's title says so).
    for (int16_t i = 0; i < segmentCount(); ++i) {
        DisplaySegment& shown = *displaySegment(i);
        // A current segment that has never been laid out forces a layout at the first refresh.
        if (i == currentSegment_ && !shown.laidOut()) redrawMonitor_ = true;
        shown.setShowFiring(true);
    }
    updateStatus();
    while (loop.running) {
        refreshMonitor();
        // Continuous running holds steps at 1, so keys are read only when one is waiting.
        // Otherwise the count drops by one each pass and keys are read again at 0. For example,
        // key 5 sets 5, which then counts down 4, 3, 2, 1, so five steps run before the prompt
        // returns.
        loop.steps = loop.continuous ? 1 : loop.steps - 1;
        if (loop.steps <= 0 || dialogs_.keyWaiting()) readCommands(loop, text);
        step(loop.mode == RunMode::CHECK ? currentSegment_ : -1);
        updateStatus();
    }
    // One last refresh shows the final step before firing marks are switched off.
    refreshMonitor();
    for (int16_t i = 0; i < segmentCount(); ++i) displaySegment(i)->setShowFiring(false);
    if (DisplaySegment* shown = displaySegment(currentSegment_)) shown->markRules(1);
    return lastKey_;
}

void RunControlSystem::readCommands(LoopState& loop, const std::string& prompt) {
    // Reading goes on until a command asks for a step or the loop stops, so help, a report or a
    // scroll leaves the loop waiting for another key.
    loop.steps = 0;
    while (loop.steps < 1 && loop.running) {
        const KeyCode key = readKey(prompt);
        // Alt-X bypasses handleKey; the step of this pass is still made after the return.
        if (key == KEY_ALT_X) {
            loop.running = false;
            break;
        }
        if (handleKey(key)) {
            // The stop request is cleared here, so takeStopRequest finds none left over from the
            // loop.
            if (stopRequested_) loop.running = false;
            stopRequested_ = false;
            continue;
        }
        // Every other key defaults to one step; runCommand may change the count, to 0 for example
        // when C turns continuous running off, and then reading goes on.
        loop.steps = 1;
        runCommand(key, loop);
        updateStatus();
    }
}

KeyCode RunControlSystem::readKey(const std::string& prompt) {
    dialogs_.showFunctionKeys(prompt);
    updateStatus();
    lastKey_ = upperCase(screen_.graphics().keys().getKey());
    return lastKey_;
}

template <typename Action>
void RunControlSystem::forAddressed(const LoopState& loop, Action action) {
    if (loop.mode == RunMode::CHECK) {
        if (DisplaySegment* s = displaySegment(currentSegment_)) action(currentSegment_, *s);
        return;
    }
    for (int16_t i = 0; i < segmentCount(); ++i) action(i, *displaySegment(i));
}

int32_t RunControlSystem::stepsToFillPlot(double duration, double timeShown, double increment) {
    // Zero, negative and NaN increments all give one step, since !(x > 0) is true for each of
    // them.
    if (!(increment > 0)) return 1;
    // Steps in a time; a time that is no number (an infinite clock less an
    // infinite start) counts as none.
    const auto steps = [increment](double time) { return truncatedCount<int32_t>(time / increment); };
    const int32_t wanted = steps(duration);
    const int32_t shown = steps(timeShown);
    // For example, a duration of 10 at increment 0.5 with 3 s shown wants 20 steps and has shown
    // 6, so 14 remain. With 12 s shown, 24 is not below 20, so all 20 are returned for a whole new
    // plot.
    return shown < wanted ? wanted - shown : wanted;
}

int32_t RunControlSystem::stepsToFillPlot() const {
    const DisplaySegment* shown = displaySegment(currentSegment_);
    return stepsToFillPlot(settings_.plotDuration, shown != nullptr ? shown->plotTimeShown() : 0.0, timeIncrement());
}

void RunControlSystem::runCommand(KeyCode key, LoopState& loop) {
    switch (key) {
        // setIncrement rejects a result at or below SMALLEST_INCREMENT, so a '-' that would reach
        // 0 leaves the rate unchanged.
        case '+': setIncrement(timeIncrement() + settings_.simIncRate); break;
        case '-': setIncrement(timeIncrement() - settings_.simIncRate); break;
        // 0 means ten steps, 2 to 9 mean their own count, and 1 or an unlisted key means one step.
        case '0': loop.steps = 10; break;
        case 'C':
            loop.continuous = !loop.continuous;
            loop.steps = loop.continuous ? 1 : 0;
            break;
        case 'F': loop.steps = stepsToFillPlot(); break;
        case KEY_F7: forAddressed(loop, [](int16_t, DisplaySegment& s) { s.runInitialization(); }); break;
        case KEY_F8:
            // The preset index wraps to 0 at the largest preset count, so each F8 runs the next
            // preset in the addressed segments.
            if (loop.preset >= maxPresetCount()) loop.preset = 0;
            forAddressed(loop, [&loop](int16_t, DisplaySegment& s) { s.runPreset(loop.preset); });
            ++loop.preset;
            break;
        case KEY_F9:
            forAddressed(loop, [this](int16_t index, DisplaySegment& s) {
                // setInputValue skips clock-fed inputs and also zeroes the output that feeds each
                // input.
                for (int16_t j = 0; j < s.inputCount(); ++j) setInputValue(index, j, 0.0f);
            });
            break;
        default:
            if (key >= '2' && key <= '9') loop.steps = key - '0';
            break;
    }
}

KeyCode RunControlSystem::segmentMenu() { return SegmentMenu(*this).run(); }

bool RunControlSystem::handleKey(KeyCode key) {
    Graphics& graphics = screen_.graphics();
    switch (key) {
        case KEY_CTRL_P:
        case KEY_CTRL_V:
            // The last argument is true only for Ctrl-P.
            graphics.printScreen(0, 0, static_cast<int>(graphics.maxX()),
                                 static_cast<int>(graphics.maxY()) - PRINT_BOTTOM_ROWS, key == KEY_CTRL_P);
            return true;
        case KEY_F1: dialogs_.showHelp(dialogs_.helpTopic()); return true;
        case KEY_F2: showSystemInfo(dialogs_); return true;
        case KEY_ALT_Q:
            quitRequested_ = true;
            stopRequested_ = true;
            return true;
        case KEY_ESC:
        case KEY_F10: stopRequested_ = true; return true;
        default: break;
    }
    // With no segment loaded, every key from here on shows the no-segment notice and counts as
    // consumed, so runCommand never gets it.
    if (segmentCount() == 0) {
        dialogs_.showNoSegment();
        return true;
    }
    DisplaySegment* shown = displaySegment(currentSegment_);
    switch (key) {
        case KEY_F3:
            // F3 moves to the next segment and wraps from the last to 0.
            setCurrentSegment(static_cast<int16_t>(currentSegment_ + 1 < segmentCount() ? currentSegment_ + 1 : 0));
            return true;
        case KEY_F4:
        case KEY_F5:
        case KEY_F6: showReport(key); return true;
        // A key is consumed only if the current segment scrolls on it; the rest go to runCommand.
        default: return shown != nullptr && shown->scroll(key);
    }
}

void RunControlSystem::showReport(KeyCode key) {
    const DisplaySegment* shown = displaySegment(currentSegment_);
    if (shown == nullptr) return;
    using namespace segment_reports;
    const std::vector<std::string> lines = key == KEY_F4   ? segmentInfoLines(*shown)
                                           : key == KEY_F5 ? symbolLines(*shown)
                                                           : presetLines(*shown);
    const float width = key == KEY_F5 ? SYMBOL_REPORT_WIDTH : REPORT_WIDTH;
    // The box shows the report's lines and no line of its own: the last
    // line goes in as the box's first and is appended after the others.
    dialogs_.clearMessages();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) dialogs_.addMessage(lines[i]);
    dialogs_.openMessageBox(lines.back(), REPORT_HEIGHT, width);
    dialogs_.waitMessageBox();
}

void RunControlSystem::setIncrement(float seconds) {
    // Anything not above 1e-6 is rejected, NaN included.
    if (!(seconds > SMALLEST_INCREMENT)) return;
    setTimeIncrement(seconds);
    // For example, an increment of 0.1 in SIM_SCHEDULE makes every cycle time 0.1; in other modes
    // each segment gets back the cycle time saved at its load.
    for (int16_t i = 0; i < segmentCount(); ++i)
        segment(i)->setCycleTime(timeMode_ == TimeMode::SIM_SCHEDULE ? seconds
                                                                     : savedCycleTime_[static_cast<std::size_t>(i)]);
}

void RunControlSystem::setInputValue(int16_t segmentIndex, int16_t input, float value) {
    Segment* target = segment(segmentIndex);
    if (target == nullptr || input < 0 || input >= target->inputCount()) return;
    const RunRecord& record = runRecord(segmentIndex);
    // The run record gives each input's source: the clock, a negative value for no feeder, or the
    // index of the segment whose output, numbered in sourceIndex, feeds it.
    const int8_t source = record.source[static_cast<std::size_t>(input)];
    if (source == SOURCE_CLOCK) return;
    ScaledValue& in = *target->input(input);
    // The value is stored in the ScaledValue's own encoding.
    in.set(in.encode(value));
    if (source < 0) return;
    Segment* feeder = segment(source);
    const int16_t output = record.sourceIndex[static_cast<std::size_t>(input)];
    if (feeder == nullptr || output < 0 || output >= feeder->outputCount()) return;
    ScaledValue& out = *feeder->output(output);
    out.set(out.encode(value));
}

std::string RunControlSystem::statusText() {
    // snprintf cuts any text that would overrun the 48 bytes.
    char text[48];
    if (simulatedTime()) {
        std::snprintf(text, sizeof text, "%s %6.4f", "Inc. Rate", static_cast<double>(timeIncrement()));
    } else {
        TimingReport report;
        timingReport(report);
        std::snprintf(text, sizeof text, "%s %6.4f", "Real time", static_cast<double>(report.meanPeriod));
    }
    return text;
}

void RunControlSystem::updateStatus() {
    const ColorScheme& colors = screen_.colors();
    TextWindow& status = *statusWindow_;
    status.setTextStyle(colors.MENU_TEXT_COLOR, TEXT_HORIZONTAL, FONT_BITMAP, 1);
    status.setFill(FILL_SOLID, 7);
    status.setFrame(LINE_SOLID, THICKNESS_NORMAL, 7);
    status.clear(false);
    status.drawFrame(true);
    status.drawText(2, STATUS_TEXT_Y, statusText());
}

int16_t RunControlSystem::chooseSegment() {
    std::vector<std::string> lines;
    for (int16_t i = 0; i < segmentCount(); ++i) {
        // snprintf cuts a long name so the entry fits the 20 bytes.
        char entry[20];
        std::snprintf(entry, sizeof entry, "%d- %s", i, segment(i)->name().c_str());
        lines.emplace_back(entry);
    }
    if (lines.empty()) return -1;
    const DialogChoice choice = dialogs_.chooseFromList(dialogs_.currentMenu(), lines, true);
    // The index is checked against the segment count, so a cancelled or out-of-range choice gives
    // -1.
    return choice.ok && choice.index >= 0 && choice.index < segmentCount() ? static_cast<int16_t>(choice.index) : -1;
}

int16_t RunControlSystem::chooseVariable(int16_t segmentIndex, int kind) {
    const Segment* target = segment(segmentIndex);
    if (target == nullptr) return -1;
    std::vector<std::string> lines;
    // variableName returns null past the last variable of the kind, and that ends the list.
    for (int16_t i = 0; const std::string* name = target->variableName(kind, i); ++i) {
        char entry[20];
        std::snprintf(entry, sizeof entry, "%d- %s", i, name->c_str());
        lines.emplace_back(entry);
    }
    if (lines.empty()) return -1;
    const DialogChoice choice = dialogs_.chooseFromList(dialogs_.currentMenu(), lines, true);
    return choice.ok && choice.index >= 0 && choice.index < static_cast<int>(lines.size())
               ? static_cast<int16_t>(choice.index)
               : -1;
}

}  // namespace tavrel
