/*
 * Builds and runs the Segment pull-down for the run-control system's current segment. run()
 * refreshes the monitor, fills the item texts from that segment's number, name, run record and
 * cycle time, shows the menu and hands the chosen index to perform(). perform() carries out each
 * command on the segment's DisplaySegment. Commands past PRESET fall through to ruleCommand(),
 * which first refuses a segment with no visible rules. chooseFuzzyOutput() is shared by the gain
 * and result-display commands, so only outputs with a rule base reach them.
 */
#include "shell/runcontrol/SegmentMenu.h"

#include <cmath>

#include "engine/RuleBase.h"
#include "engine/ScaledValue.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/monitor/DisplaySegment.h"
#include "shell/monitor/Fzout.h"
#include "shell/runcontrol/RunControlSystem.h"
#include "ui/widgets/ValueFields.h"

namespace tavrel {

namespace {

// Cuts the cycle-time item down to its label. ITEMS[3] without its first three characters is
// "cycle time    [     ]", and the first 15 characters of that are "cycle time    [", so the
// prompt reads "cycle time    [: ".
constexpr std::size_t CYCLE_PROMPT_LENGTH = 15;
// Message boxes of the errors (height and width, percent of the screen).
constexpr float NO_RULE_HEIGHT = 12, NO_RULE_WIDTH = 60;
constexpr float NOT_FUZZY_HEIGHT = 11, NOT_FUZZY_WIDTH = 50;

// A null value is skipped; otherwise x goes through the value's own encode() before it is stored.
void setValue(ScaledValue* value, float x) {
    if (value != nullptr) value->set(value->encode(x));
}

}  // namespace

SegmentMenu::SegmentMenu(RunControlSystem& system) : system_(system) {}

// Each field sits inside the brackets of its template line. The number goes at column 21 of "S:
// segment number   [  ]" (two characters), the enabled mark at column 22 between the E line's
// brackets, and the cycle time at column 18 of the C line (five characters).
std::vector<std::string> SegmentMenu::filledItems(int16_t number, const std::string& name, bool active,
                                                  float cycleTime) {
    std::vector<std::string> items(ITEMS.begin(), ITEMS.end());
    formatIntField(number, items[0], 21, 2);
    // The name takes everything after "   ==>" and one space: 24 - 7 = 17 characters.
    formatTextField(name, items[1], 7, static_cast<int>(items[1].size()) - 7);
    items[2][22] = active ? 'x' : ' ';
    formatRealField(cycleTime, items[3], 18, 5);
    return items;
}

// An item of three characters or fewer gives an empty label, so the prompt is just ": ". substr
// clamps a length longer than the rest.
std::string SegmentMenu::itemPrompt(std::string_view item, std::size_t length) {
    const std::string_view rest = item.size() > 3 ? item.substr(3) : std::string_view();
    return std::string(rest.substr(0, length)) + ": ";
}

KeyCode SegmentMenu::run() {
    DialogServices& dialogs = system_.dialogs();
    // With no segment the menu is not shown, and the key from the no-segment notice is returned.
    if (system_.segmentCount() == 0) return dialogs.showNoSegment();
    DisplaySegment& shown = *system_.displaySegment(system_.currentSegment());
    // A segment not yet laid out asks for a full redraw before the monitor is refreshed.
    if (!shown.laidOut()) system_.requestRedraw();
    system_.refreshMonitor();
    const std::vector<std::string> items =
        filledItems(system_.currentSegment(), shown.name(), system_.runRecord(system_.currentSegment()).active,
                    shown.cycleTime());
    const DialogChoice choice = dialogs.runPullDown(items, MENU_SEGMENT, false);
    // choice.index is read as a Command. The enum does not count the name line, so the E item, the
    // third line, is index 1, TOGGLE_ENABLED.
    if (choice.ok) perform(choice.index);
    return choice.key;
}

float SegmentMenu::askValue(std::string_view prompt) {
    return static_cast<float>(system_.dialogs().askNumber(MENU_SEGMENT, prompt));
}

void SegmentMenu::perform(int command) {
    const int16_t current = system_.currentSegment();
    DisplaySegment* shown = system_.displaySegment(current);
    // Without a DisplaySegment for the current segment, no command runs.
    if (shown == nullptr) return;
    switch (command) {
        case CHOOSE_SEGMENT: {
            const int16_t chosen = system_.chooseSegment();
            if (chosen >= 0) system_.setCurrentSegment(chosen);
            break;
        }
        case TOGGLE_ENABLED: {
            RunRecord& record = system_.runRecord(current);
            record.active = !record.active;
            break;
        }
        case CYCLE_TIME:
            shown->setCycleTime(askValue(itemPrompt(ITEMS[3], CYCLE_PROMPT_LENGTH)));
            system_.requestRedraw();
            break;
        case INPUT_VALUE:
        case LOCAL_VALUE:
        case OUTPUT_VALUE: {
            // Maps the commands to the variable kinds chooseVariable expects: inputs 0, outputs 1,
            // locals 2. chooseFuzzyOutput also asks for kind 1.
            const int kind = command == INPUT_VALUE ? 0 : command == OUTPUT_VALUE ? 1 : 2;
            const int16_t index = system_.chooseVariable(current, kind);
            if (index < 0) break;
            const float value = askValue(VALUE_PROMPT);
            // Inputs go through the system's setInputValue; outputs and locals are written
            // straight into the segment's scaled value.
            if (kind == 0)
                system_.setInputValue(current, index, value);
            else
                setValue(kind == 1 ? shown->output(index) : shown->local(index), value);
            break;
        }
        case OUTPUT_GAIN: {
            const int16_t output = chooseFuzzyOutput(*shown);
            if (output < 0) break;
            // chooseFuzzyOutput only returns an output whose rule base is not null.
            shown->ruleBase(output)->setGain(askValue(VALUE_PROMPT));
            system_.requestRedraw();
            break;
        }
        case PRESET: {
            const double number = system_.dialogs().askNumber(MENU_SEGMENT, "Preset number: ");
            // Only a finite number with magnitude below 32768 is converted. The cast truncates, so
            // 12.9 runs preset 12, while 40000 or a non-number is ignored.
            if (std::isfinite(number) && std::fabs(number) < 32768) shown->runPreset(static_cast<int16_t>(number));
            break;
        }
        default:
            ruleCommand(command, *shown);
            break;
    }
}

int16_t SegmentMenu::chooseFuzzyOutput(DisplaySegment& shown) {
    const int16_t output = system_.chooseVariable(system_.currentSegment(), 1);
    if (output < 0) return -1;
    if (shown.ruleBase(output) == nullptr) {
        system_.dialogs().showMessage(NOT_FUZZY_OUTPUT, NOT_FUZZY_HEIGHT, NOT_FUZZY_WIDTH);
        return -1;
    }
    return output;
}

// Every command that reaches here, unknown ones included, shows the no-rule error first when the
// segment has no visible rules.
void SegmentMenu::ruleCommand(int command, DisplaySegment& shown) {
    if (shown.visibleRuleCount() == 0) {
        system_.dialogs().showMessage(NO_RULE, NO_RULE_HEIGHT, NO_RULE_WIDTH);
        return;
    }
    switch (command) {
        case ENABLE_RULE:
        case DISABLE_RULE: {
            const int16_t rule = shown.chooseRule();
            if (rule < 0) return;
            shown.setRuleEnabled(rule, command == ENABLE_RULE);
            shown.markRules(1);
            return;
        }
        case ENABLE_ALL:
            // Enables each visible rule index from 0 up.
            for (int16_t n = 0; n < shown.visibleRuleCount(); ++n) shown.setRuleEnabled(n, true);
            shown.markRules(1);
            return;
        case COMBINED_ONLY:
        case DISPLAY_RESULT: {
            const int16_t output = chooseFuzzyOutput(shown);
            if (output < 0) return;
            if (command == COMBINED_ONLY)
                shown.showResultOnly(output);
            else
                shown.setOutputView(output, !shown.outputView(output));
            system_.requestRedraw();
            return;
        }
        case DISPLAY_FIRING: {
            const int16_t rule = shown.chooseRule();
            // A cancelled choice (negative) or a rule without a record ends the command.
            const RuleRecord* record = rule >= 0 ? shown.ruleRecordAt(rule) : nullptr;
            if (record == nullptr) return;
            const bool show = !record->shown;
            shown.setRuleShown(rule, show);
            // Turning firing display on also switches on the view of the output the rule writes,
            // found through the variable's outputIndex. Turning it off leaves that view as it is.
            if (show && record->outputVariable >= 0)
                shown.setOutputView(shown.variable(record->outputVariable).outputIndex, true);
            system_.requestRedraw();
            return;
        }
        default:
            return;
    }
}

}  // namespace tavrel
