#include "shell/workbench/DisplayMenu.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "settings/Settings.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/runcontrol/RunControlSystem.h"
#include "ui/ValueFields.h"

namespace tavrel {

namespace {

constexpr std::size_t NUMBER_PROMPT_LENGTH = 13;

// "%3.0f]" written into the line from the column on.
void writeWholeNumber(float value, std::string& line, std::size_t column) {
    char text[48];
    std::snprintf(text, sizeof text, "%3.0f]", static_cast<double>(value));
    line.resize(column);
    line += text;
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
    formatTextField(settings.monochrome ? "Mono ]" : "Color]", items[12], 24, 6);
    writeWholeNumber(settings.windowSplit, items[13], 26);
    writeWholeNumber(settings.plotDuration, items[14], 26);
    formatTextField(settings.displayLocalVariables ? "X" : " ", items[15], 28, 1);
    return items;
}

KeyCode DisplayMenu::choose(KeyCode letter) {
    Settings& settings = shell().settings;
    RunControlSystem& system = shell().system;
    const auto selectMode = [&](DisplayMode mode) {
        settings.displayMode = mode;
        system.setDisplayMode(mode);
    };
    switch (letter) {
    case '1':
        settings.textFont = NORMAL_FONT;
        settings.fontSize = 1;
        break;
    case '2':
        settings.textFont = SMALL_FONT;
        settings.fontSize = 4;
        break;
    case '3':
        selectMode(DisplayMode::NORMAL_DISPLAY);
        settings.windowSplit = 55;
        break;
    case '4':
        selectMode(DisplayMode::DISPLAY_WHOLE);
        if (settings.windowSplit > 90) settings.windowSplit = 55;
        break;
    case '5':
        selectMode(DisplayMode::DISPLAY_PLOT_ONLY);
        settings.windowSplit = 7;
        break;
    case '6':
        selectMode(DisplayMode::DISPLAY_NO_PLOT);
        break;
    case '7':
        selectMode(DisplayMode::DISPLAY_TEXT_ONLY);
        settings.windowSplit = 100;
        break;
    case 'C':
        settings.applyColorScheme(!settings.monochrome);
        break;
    case 'W':
        // A split is a share of the screen.
        settings.windowSplit = static_cast<float>(std::clamp(askForChosenLine(NUMBER_PROMPT_LENGTH), 0.0, 100.0));
        break;
    case 'P': {
        // The plots divide by their duration: only a positive one is taken.
        const double seconds = askForChosenLine(NUMBER_PROMPT_LENGTH);
        if (seconds > 0 && seconds <= std::numeric_limits<float>::max()) settings.plotDuration = static_cast<float>(seconds);
        break;
    }
    case 'D':
        settings.displayLocalVariables = !settings.displayLocalVariables;
        break;
    default:
        break;
    }
    system.requestRedraw();
    return letter;
}

}  // namespace tavrel
