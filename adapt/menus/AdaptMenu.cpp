/*
 * Builds the Adapt pull-down from the driver's run controls, its stopping rules and the shared
 * settings, and writes each chosen value back to them. Integers go through readInt, which
 * truncates and clamps into a range. Reals go through readReal, which keeps the current value when
 * the input is not a finite float or lies above the cap. The pause switches are stored as delays:
 * continuous mode is both delays at 0, and a pause is a delay of -1. Choosing a segment and using
 * a best-list member are handed to the driver, which can report why a choice is refused.
 */
#include "adapt/menus/AdaptMenu.h"

#include <algorithm>
#include <limits>

#include "adapt/AdaptDriver.h"
#include "adapt/menus/MenuFields.h"
#include "settings/Settings.h"
#include "shell/dialogs/DialogServices.h"

namespace tavrel {

namespace {

// In "C: continuous mode [ ]" the bracket sits at 19; every label is padded the same, so each
// field starts at 20.
constexpr std::size_t FIELD_COLUMN = 20;
constexpr std::size_t NUMBER_PROMPT_LENGTH = 16;
constexpr const char* NO_RULE = "Error: Can not adapt a segment without rule";

}  // namespace

AdaptMenu::AdaptMenu(ShellContext& shell, AdaptDriver& driver) : ItemMenu(shell, MENU_ADAPT), driver_(driver) {}

std::vector<std::string> AdaptMenu::lines() {
    const Settings& settings = shell().settings;
    std::vector<std::string> items = {
        "--- Adapt environment ----", "C: continuous mode [ ]",     "P: iteration pause [ ]",
        "Y: pause per cycle [ ]",     "S: sample number   [  ]",    "W: weight increment[  ]",
        "B: max best items  [     ]", "I: max iteration   [     ]", "N: stall iterations[     ]",
        "H: time budget sec [     ]", "T: test time       [     ]", "D: itertaion delay [     ]",
        "L: cycle delay     [     ]", "O: minimum score   [     ]", "A: adapt segment   [  ]",
        "   ==>                   1", "U: use best list",           "G: use original segment",
        "R: reset adapt list",        "K: batch size      [     ]"};
    using menu_fields::mark;
    // The three marks are derived from the delays, not stored: continuous needs both delays
    // exactly 0, and each pause needs its own delay below 0.
    formatTextField(mark(driver_.cycleDelay == 0 && driver_.iterationDelay == 0), items[1], FIELD_COLUMN, 1);
    formatTextField(mark(driver_.iterationDelay < 0), items[2], FIELD_COLUMN, 1);
    formatTextField(mark(driver_.cycleDelay < 0), items[3], FIELD_COLUMN, 1);
    formatIntField(settings.evalSamples, items[4], FIELD_COLUMN, 2);
    formatIntField(settings.geneWeightIncrement, items[5], FIELD_COLUMN, 2);
    formatIntField(settings.maxBestItems, items[6], FIELD_COLUMN, 4);
    formatIntField(driver_.maxIteration, items[7], FIELD_COLUMN, 4);
    const StoppingRules& stopping = driver_.stoppingRules();
    formatIntField(stopping.stallLimit, items[8], FIELD_COLUMN, 5);
    formatRealField(stopping.timeBudget, items[9], FIELD_COLUMN, 5);
    formatRealField(settings.testTime, items[10], FIELD_COLUMN, 4);
    formatRealField(driver_.iterationDelay, items[11], FIELD_COLUMN, 4);
    formatRealField(driver_.cycleDelay, items[12], FIELD_COLUMN, 4);
    formatRealField(settings.minScore, items[13], FIELD_COLUMN, 5);
    // The batch line is the last in the list, at index 19, even though it is filled before the
    // segment lines.
    formatIntField(settings.adaptBatch, items[19], FIELD_COLUMN, 5);
    // Without an adapt segment, its number field and name line keep their template text.
    if (driver_.adaptIndex() >= 0) menu_fields::showSegment(driver_, driver_.adaptIndex(), items[14], items[15], FIELD_COLUMN);
    return items;
}

KeyCode AdaptMenu::choose(KeyCode letter) {
    Settings& settings = shell().settings;
    switch (letter) {
    case 'C':
        // Zeroing both delays also clears both pause marks.
        driver_.cycleDelay = driver_.iterationDelay = 0;
        break;
    case 'P':
        driver_.iterationDelay = -1;
        break;
    case 'Y':
        driver_.cycleDelay = -1;
        break;
    case 'S':
        settings.evalSamples = readInt(1, MAX_SMALL_FIELD);
        break;
    case 'W':
        driver_.setWeightIncrement(readInt(0, MAX_SMALL_FIELD));
        break;
    case 'B':
        // The best list cannot be set larger than its capacity.
        driver_.setMaxBestItems(readInt(1, BestList::CAPACITY));
        break;
    case 'I':
        // The full int16 range is allowed here, negatives included.
        driver_.maxIteration = readInt(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
        break;
    case 'N':
        // Typed text that is not a number gives 0, which turns the stall rule off.
        driver_.stoppingRules().stallLimit = std::max<int16_t>(0, readInt(0, std::numeric_limits<int16_t>::max()));
        break;
    case 'H':
        // No upper cap applies here. A negative entry becomes 0, which turns the budget off, and
        // input that is not a number keeps the current budget.
        driver_.stoppingRules().timeBudget = std::max(0.0f, readReal(driver_.stoppingRules().timeBudget));
        break;
    case 'T':
        settings.testTime = std::max(0.0f, readReal(settings.testTime, Settings::MAX_TEST_TIME));
        break;
    case 'D':
        // A negative delay typed here shows as a pause in the marks above; an entry over
        // MAX_DELAY_SECONDS keeps the old delay.
        driver_.iterationDelay = readReal(driver_.iterationDelay, AdaptDriver::MAX_DELAY_SECONDS);
        break;
    case 'L':
        driver_.cycleDelay = readReal(driver_.cycleDelay, AdaptDriver::MAX_DELAY_SECONDS);
        break;
    case 'O':
        // Any finite float is taken, negative ones included.
        settings.minScore = readReal(settings.minScore);
        break;
    case 'A':
        chooseAdaptSegment();
        break;
    case 'U':
        useBestList();
        break;
    case 'G':
        driver_.useOriginalSegment();
        driver_.requestRedraw();
        break;
    case 'R':
        driver_.resetAdaptList();
        break;
    case 'K':
        settings.adaptBatch = readInt(1, Settings::MAX_ADAPT_BATCH);
        break;
    default:
        break;
    }
    return letter;
}

int16_t AdaptMenu::readInt(int16_t lowest, int16_t highest) {
    // For the S line (1..99), 7.9 becomes 7 and 150 becomes 99.
    return menu_fields::intWithin(askForChosenLine(NUMBER_PROMPT_LENGTH), lowest, highest);
}

float AdaptMenu::readReal(float current, float highest) {
    return menu_fields::realWithin(askForChosenLine(NUMBER_PROMPT_LENGTH), std::numeric_limits<float>::lowest(),
                                   highest, current);
}

void AdaptMenu::chooseAdaptSegment() {
    // Nothing happens without a loaded segment, and a negative index from the picker chooses
    // nothing.
    if (!segmentLoaded()) return;
    const int16_t chosen = driver_.chooseSegment();
    if (chosen < 0) return;
    // A false result from setAdaptSegment is reported as a segment without a rule.
    if (!driver_.setAdaptSegment(chosen)) shell().dialogs.showMessage(NO_RULE, NO_RULE_HEIGHT, NO_RULE_WIDTH);
}

// The member is put in the place of the adapt segment, or the box says why not.
void AdaptMenu::useBestList() {
    // -1 is passed on for the driver to judge, and input that is not a number also gives -1.
    const int16_t place = readInt(-1, BestList::CAPACITY);
    // An empty reason means the place can be used; otherwise the member is not applied.
    const std::string reason = driver_.whyNoBestItem(place);
    if (!reason.empty()) {
        shell().dialogs.showMessage(reason, USE_BEST_HEIGHT, USE_BEST_WIDTH);
        return;
    }
    driver_.useBestItem(place);
    driver_.requestRedraw();
}

}  // namespace tavrel
