/*
 * Display pull-down over the shared Settings. lines() copies the colour scheme, window split, plot
 * duration and local-variable flag into the bracketed fields of the item texts, and choose()
 * applies a key. The mode keys 3 to 7 are looked up in MODE_ITEMS. They set the mode both in
 * Settings and in run control and may move the window split. The other keys each change one
 * setting. Every path ends with a redraw request.
 */
#include "shell/workbench/DisplayMenu.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "settings/Settings.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/runcontrol/RunControlSystem.h"
#include "ui/widgets/ValueFields.h"

namespace tavrel {

namespace {

constexpr std::size_t NUMBER_PROMPT_LENGTH = 13;

// "%3.0f]" written into the line from the column on.
void writeWholeNumber(float value, std::string& line, std::size_t column) {
    // 48 bytes hold any finite float: "%3.0f" of the largest is 39 digits, plus sign, "]" and the
    // terminator.
    char text[48];
    std::snprintf(text, sizeof text, "%3.0f]", static_cast<double>(value));
    // Cuts the template's "   ]" off from the column, so a split of 55 turns "...[   ]" into "...[
    // 55]"; the bracket sits at column 25.
    line.resize(column);
    line += text;
}

// Items 3 to 7 choose a display mode and set the window split when it is
// above splitAbove.
struct ModeItem {
    KeyCode key;
    DisplayMode mode;
    float split;
    // The split is replaced only when the current one is greater than this. ALWAYS (lowest float)
    // replaces any split and NEVER (largest float) keeps it. Mode 4 sets 55 only above 90, so 95
    // becomes 55 and 80 stays.
    float splitAbove;
};
constexpr float ALWAYS = std::numeric_limits<float>::lowest();
constexpr float NEVER = std::numeric_limits<float>::max();
constexpr ModeItem MODE_ITEMS[] = {
    {'3', DisplayMode::NORMAL_DISPLAY, 55, ALWAYS},   {'4', DisplayMode::DISPLAY_WHOLE, 55, 90},
    {'5', DisplayMode::DISPLAY_PLOT_ONLY, 7, ALWAYS}, {'6', DisplayMode::DISPLAY_NO_PLOT, 0, NEVER},
    {'7', DisplayMode::DISPLAY_TEXT_ONLY, 100, ALWAYS},
};

// Null for keys that are not a mode item.
const ModeItem* modeItem(KeyCode key) {
    for (const ModeItem& item : MODE_ITEMS)
        if (item.key == key) return &item;
    return nullptr;
}

}  // namespace

DisplayMenu::DisplayMenu(ShellContext& shell) : ItemMenu(shell, MENU_DISPLAY) {}

std::vector<std::string> DisplayMenu::lines() {
    const Settings& settings = shell().settings;
    std::vector<std::string> items = {
        "Setup display environment", "-------------------------", "    Font selection:",
        "1: Use standard font", "2: Use small font", " ", "3: Select normal display mode",
        "4: Select whole display mode", "5: Select plot only mode", "6: Select no plot mode",
        "7: Select textonly mode", " ", "C: Color/Monochrone    [color]", "W: Window split  %       [   ]",
        "P: Plot duration second  [   ]", "D: Display local variable  [ ]"};
    // Overwrites "color]" from column 24, so the line shows the current scheme.
    formatTextField(settings.monochrome ? "Mono ]" : "Color]", items[12], 24, 6);
    writeWholeNumber(settings.windowSplit, items[13], 26);
    writeWholeNumber(settings.plotDuration, items[14], 26);
    formatTextField(settings.displayLocalVariables ? "X" : " ", items[15], 28, 1);
    return items;
}

KeyCode DisplayMenu::choose(KeyCode letter) {
    Settings& settings = shell().settings;
    RunControlSystem& system = shell().system;
    if (const ModeItem* item = modeItem(letter)) {
        settings.displayMode = item->mode;
        system.setDisplayMode(item->mode);
        if (settings.windowSplit > item->splitAbove) settings.windowSplit = item->split;
        system.requestRedraw();
        return letter;
    }
    switch (letter) {
    case '1':
        settings.textFont = NORMAL_FONT;
        settings.fontSize = 1;
        break;
    case '2':
        settings.textFont = SMALL_FONT;
        settings.fontSize = 4;
        break;
    case 'C':
        // Passes the opposite of the current flag, switching between colour and monochrome.
        settings.applyColorScheme(!settings.monochrome);
        break;
    // A typed 150 is stored as 100 and -5 as 0.
    case 'W':
        // A split is a share of the screen.
        settings.windowSplit = static_cast<float>(std::clamp(askForChosenLine(NUMBER_PROMPT_LENGTH), 0.0, 100.0));
        break;
    case 'P': {
        // The plots divide by their duration: only a positive one is taken.
        const double seconds = askForChosenLine(NUMBER_PROMPT_LENGTH);
        // Zero, negatives and numbers beyond the float range are ignored, and the old duration
        // stays.
        if (seconds > 0 && seconds <= std::numeric_limits<float>::max()) settings.plotDuration = static_cast<float>(seconds);
        break;
    }
    case 'D':
        settings.displayLocalVariables = !settings.displayLocalVariables;
        break;
    default:
        break;
    }
    // Every non-mode key, unknown ones included, ends with a redraw request.
    system.requestRedraw();
    return letter;
}

}  // namespace tavrel
