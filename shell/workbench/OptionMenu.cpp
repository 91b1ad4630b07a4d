#include "shell/workbench/OptionMenu.h"

#include <cmath>
#include <limits>

#include "settings/Settings.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/runcontrol/RunControlSystem.h"
#include "ui/widgets/ValueFields.h"

namespace tavrel {

namespace {

// Column just after the "[" of each field line; "R: real time mode    [ ]" has its bracket at 21.
constexpr std::size_t FIELD_COLUMN = 22;
constexpr std::size_t NUMBER_PROMPT_LENGTH = 17;
// The time-mode lines in the order of the time modes.
constexpr std::size_t FIRST_TIME_MODE_LINE = 1;

}  // namespace

OptionMenu::OptionMenu(ShellContext& shell) : ItemMenu(shell, MENU_OPTION) {}

std::vector<std::string> OptionMenu::lines() {
    RunControlSystem& system = shell().system;
    std::vector<std::string> items = {
        "-------  Time Mode  --------", "R: real time mode    [ ]", "T: sim time mode     [ ]",
        "S: sim schedule mode [ ]",     "K: sim clock mode    [ ]", "-------  Time Rate  --------",
        "C: sim schedule rate [     ]", "I: increment value   [     ]"};
    // A time mode whose value is 2 marks items[3], the S line.
    const std::size_t current = FIRST_TIME_MODE_LINE + static_cast<std::size_t>(system.timeMode());
    formatTextField("X", items[current], FIELD_COLUMN, 1);
    formatRealField(system.timeIncrement(), items[6], FIELD_COLUMN, 5);
    formatRealField(shell().settings.simIncRate, items[7], FIELD_COLUMN, 5);
    return items;
}

KeyCode OptionMenu::choose(KeyCode letter) {
    RunControlSystem& system = shell().system;
    switch (letter) {
    case 'R':
    case 'T':
    case 'S':
    case 'K':
        selectTimeMode(letter);
        break;
    case 'C':
        // The typed number goes to the system without a check.
        system.setIncrement(static_cast<float>(askForChosenLine(NUMBER_PROMPT_LENGTH)));
        break;
    // 0, -2 or a non-number leaves the step as it was.
    case 'I': {
        // The step of the rate keys: a positive number that survives as a float.
        const float step = static_cast<float>(askForChosenLine(NUMBER_PROMPT_LENGTH));
        if (std::isfinite(step) && step > 0) shell().settings.simIncRate = step;
        break;
    }
    default:
        break;
    }
    return letter;
}

void OptionMenu::selectTimeMode(KeyCode letter) {
    RunControlSystem& system = shell().system;
    switch (letter) {
    case 'R':
        system.setTimeMode(TimeMode::REAL_TIME);
        break;
    case 'T':
    case 'S':
        // Checked before the mode changes: leaving sim clock mode resets the increment to
        // RATE_AFTER_SIM_CLOCK.
        if (system.timeMode() == TimeMode::SIM_CLOCK) system.setIncrement(RATE_AFTER_SIM_CLOCK);
        system.setTimeMode(letter == 'T' ? TimeMode::SIM_TIME : TimeMode::SIM_SCHEDULE);
        break;
    default:  // 'K'
        // Sim clock mode sets its own plot duration and increment and redraws, then returns
        // without the re-apply below.
        shell().settings.plotDuration = SIM_CLOCK_PLOT_DURATION;
        system.setTimeMode(TimeMode::SIM_CLOCK);
        system.setIncrement(SIM_CLOCK_RATE);
        system.requestRedraw();
        return;
    }
    // The rate again, so that the cycle times follow the new mode.
    system.setIncrement(system.timeIncrement());
}

}  // namespace tavrel
