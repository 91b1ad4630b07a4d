/*
 * Extends the shell's Option menu with emulation and evaluation lines, appended after the base
 * lines and filled from the driver: the emulation segment, the evaluation segment, its result
 * variable and the null band. E and V open the driver's segment picker, A opens a picker over the
 * evaluation segment's output variables, and B reads the band; other letters go to the base menu.
 */
#include "adapt/menus/AdaptOptionMenu.h"

#include <cmath>

#include "adapt/AdaptDriver.h"
#include "adapt/menus/MenuFields.h"
#include "settings/Settings.h"

namespace tavrel {

namespace {

constexpr std::size_t FIELD_COLUMN = 22;
constexpr std::size_t NUMBER_PROMPT_LENGTH = 17;
// The variable kind used for outputs, both when naming the result and when picking it.
constexpr int OUTPUT_KIND = 1;

}  // namespace

AdaptOptionMenu::AdaptOptionMenu(ShellContext& shell, AdaptDriver& driver) : OptionMenu(shell), driver_(driver) {}

std::vector<std::string> AdaptOptionMenu::lines() {
    std::vector<std::string> items = OptionMenu::lines();
    const std::size_t first = items.size();
    items.insert(items.end(), {"-------- Emulation ---------", "E: emulation segment [  ]", "   ==> Fdbk              ",
                               "-------- Evaluation --------", "V: eval segment      [  ]", "   ==>                  2",
                               "A: eval result var   [  ]", "   ==>                  3", "B: eval null band    [     ]"});
    // lines[0..8] are the nine appended lines, whatever the length of the base menu.
    std::string* lines = &items[first];
    // The emulation segment is held as a pointer, so its place is looked up; -1 leaves its line
    // blank.
    const int16_t emulation = menu_fields::indexOf(driver_, driver_.emulationSegment());
    if (emulation >= 0) menu_fields::showSegment(driver_, emulation, lines[1], lines[2], FIELD_COLUMN);
    if (driver_.evaluationIndex() >= 0) {
        menu_fields::showSegment(driver_, driver_.evaluationIndex(), lines[4], lines[5], FIELD_COLUMN);
    }
    const int16_t result = driver_.evaluationResultIndex();
    const Segment* evaluation = driver_.evaluationSegment();
    // The name line is filled only when the result index names an output variable of the
    // evaluation segment.
    if (result >= 0 && evaluation != nullptr) {
        if (const std::string* name = evaluation->variableName(OUTPUT_KIND, result))
            menu_fields::showNumberAndName(result, *name, lines[6], lines[7], FIELD_COLUMN);
    }
    formatRealField(shell().settings.evalNullBand, lines[8], FIELD_COLUMN, 5);
    return items;
}

KeyCode AdaptOptionMenu::choose(KeyCode letter) {
    switch (letter) {
    case 'E':
        if (segmentLoaded()) {
            const int16_t chosen = driver_.chooseSegment();
            if (chosen >= 0) driver_.setEmulationSegment(chosen);
        }
        return letter;
    case 'V':
        if (segmentLoaded()) {
            const int16_t chosen = driver_.chooseSegment();
            if (chosen >= 0) driver_.setEvaluationSegment(chosen);
        }
        return letter;
    case 'A':
        chooseEvaluationResult();
        return letter;
    case 'B': {
        const double band = askForChosenLine(NUMBER_PROMPT_LENGTH);
        // Any finite number is accepted, negatives included; anything else keeps the current band.
        if (std::isfinite(band)) shell().settings.evalNullBand = static_cast<float>(band);
        return letter;
    }
    default:
        return OptionMenu::choose(letter);
    }
}

void AdaptOptionMenu::chooseEvaluationResult() {
    // Without an evaluation segment there are no outputs to pick from.
    if (driver_.evaluationIndex() < 0) return;
    const int16_t chosen = driver_.chooseVariable(driver_.evaluationIndex(), OUTPUT_KIND);
    if (chosen >= 0) driver_.setEvaluationResultIndex(chosen);
}

}  // namespace tavrel
