/*
 * Builds the Method pull-down, where the weight of each adapt action and the cycle-rate and rule
 * limits are set, plus a second list for the weight of each input-set adjustment and its scale.
 * Action lines are matched by their position in ACTION_LETTERS, so that array's order must match
 * both the weight lines from index 2 and settings.actionWeights. Weights are read through
 * readWeight and held within 0..MAX_WEIGHT. The limits use realOr or intWithin, so a non-number
 * either keeps a rate or sets the rule limit to 0.
 */
#include "adapt/menus/MethodMenu.h"

#include <algorithm>
#include <limits>

#include "settings/Settings.h"
#include "shell/dialogs/DialogServices.h"
#include "adapt/menus/MenuFields.h"

namespace tavrel {

namespace {

using menu_fields::intWithin;
using menu_fields::realOr;

// In "C: change rules      [  ]" the bracket sits at 21, so weights start at 22.
constexpr std::size_t WEIGHT_COLUMN = 22;
// In "1: max cycle time [" the bracket sits at 18, so limits start at 19.
constexpr std::size_t LIMIT_COLUMN = 19;
constexpr std::size_t WEIGHT_PROMPT_LENGTH = 18;
constexpr std::size_t LIMIT_PROMPT_LENGTH = 15;
constexpr std::size_t SUB_WEIGHT_COLUMN = 21;
constexpr std::size_t SCALE_COLUMN = 20;
constexpr std::size_t SUB_PROMPT_LENGTH = 16;
constexpr std::size_t FIRST_WEIGHT_LINE = 2;
// The scale is the seventh and last line of the sub-list; every line before it is a weight.
constexpr int SCALE_LINE = 6;

template <std::size_t N>
int indexOfLetter(const std::array<char, N>& letters, KeyCode letter) {
    // Gives the letter's place in the array, or -1 when it is absent, so letters such as Z and 1
    // fall through to the switch.
    const auto at = std::find(letters.begin(), letters.end(), static_cast<char>(letter));
    return at == letters.end() ? -1 : static_cast<int>(at - letters.begin());
}

}  // namespace

MethodMenu::MethodMenu(ShellContext& shell) : ItemMenu(shell, MENU_METHOD) {}

std::vector<std::string> MethodMenu::lines() {
    const Settings& settings = shell().settings;
    std::vector<std::string> items = {
        "-- Setup adapt weight ---", "Z: zero all weights",       "C: change rules      [  ]",
        "I: adjust input set  [  ]", "A: adding new rule   [  ]", "E: en/dis-able rule  [  ]",
        "T: alter cycle time  [  ]", "G: alter output gain [  ]", "--------- More ----------",
        "1: max cycle time [     ]", "2: min cycle time [     ]", "3: maximum rules  [     ]",
        "4: adjust input set  ... ", " : change rules      ... "};
    for (std::size_t a = 0; a < ACTION_LETTERS.size(); ++a)
        formatIntField(settings.actionWeights[a], items[FIRST_WEIGHT_LINE + a], WEIGHT_COLUMN, 2);
    formatRealField(settings.maxCycleRate, items[9], LIMIT_COLUMN, 5);
    formatRealField(settings.minCycleRate, items[10], LIMIT_COLUMN, 5);
    formatIntField(settings.maxRules, items[11], LIMIT_COLUMN, 5);
    return items;
}

std::vector<std::string> MethodMenu::inputSetLines() {
    const Settings& settings = shell().settings;
    std::vector<std::string> items = {"M: mutate           [  ]", "C: crossover        [  ]",
                                      "I: intensify/dilute [  ]", "B: broaden/restrict [  ]",
                                      "S: shift fuzzy set  [  ]", "T: change truth     [  ]",
                                      "K: scale (0 - 1)   [   ]"};
    // Weight m fills line m, so inputSetWeights follows the order of the list above.
    for (std::size_t m = 0; m < settings.inputSetWeights.size(); ++m)
        formatIntField(settings.inputSetWeights[m], items[m], SUB_WEIGHT_COLUMN, 2);
    formatRealField(settings.adjustInputSetScale, items[SCALE_LINE], SCALE_COLUMN, 3);
    return items;
}

KeyCode MethodMenu::choose(KeyCode letter) {
    Settings& settings = shell().settings;
    // Action letters are checked first, so a letter in ACTION_LETTERS never reaches the switch.
    if (const int action = indexOfLetter(ACTION_LETTERS, letter); action >= 0) {
        settings.actionWeights[static_cast<std::size_t>(action)] = readWeight(chosenLine(), WEIGHT_PROMPT_LENGTH);
        return letter;
    }
    switch (letter) {
    case 'Z':
        // All action weights are zeroed at once, without asking.
        settings.actionWeights.fill(0);
        break;
    case '1':
        settings.maxCycleRate = realOr(askForChosenLine(LIMIT_PROMPT_LENGTH), settings.maxCycleRate);
        break;
    case '2':
        settings.minCycleRate = realOr(askForChosenLine(LIMIT_PROMPT_LENGTH), settings.minCycleRate);
        break;
    case '3':  // 0 is no limit
        // Input that is not a number also gives 0.
        settings.maxRules = intWithin(askForChosenLine(LIMIT_PROMPT_LENGTH), 0, std::numeric_limits<int16_t>::max());
        break;
    case '4':
        inputSetMenu();
        break;
    default:
        break;
    }
    return letter;
}

uint16_t MethodMenu::readWeight(std::string_view line, std::size_t promptLength) {
    const double typed = shell().dialogs.askNumber(menuIndex(), itemPrompt(line, promptLength));
    // intWithin's result is never below 0, so the cast to uint16_t keeps its value.
    return static_cast<uint16_t>(intWithin(typed, 0, MAX_WEIGHT));
}

void MethodMenu::inputSetMenu() {
    const std::vector<std::string> items = inputSetLines();
    DialogServices& dialogs = shell().dialogs;
    const DialogChoice choice = dialogs.chooseFromList(menuIndex(), items, false);
    // A cancelled or out-of-range choice changes nothing.
    if (!choice.ok || choice.index < 0 || choice.index >= static_cast<int>(items.size())) return;
    Settings& settings = shell().settings;
    const std::string& line = items[static_cast<std::size_t>(choice.index)];
    // The scale line takes a real number; every other line takes a weight whose index matches the
    // line's own.
    if (choice.index == SCALE_LINE) {
        const double typed = dialogs.askNumber(menuIndex(), itemPrompt(line, SUB_PROMPT_LENGTH));
        // Input that is not a number keeps the current scale.
        settings.adjustInputSetScale = realOr(typed, settings.adjustInputSetScale);
        return;
    }
    settings.inputSetWeights[static_cast<std::size_t>(choice.index)] = readWeight(line, SUB_PROMPT_LENGTH);
}

}  // namespace tavrel
