#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Keyboard.h"

namespace tavrel {

class DisplaySegment;
class RunControlSystem;

// The Segment pull-down: choose the current segment, switch it off, change
// its cycle time, set values and gains, apply presets and enable, disable
// and display rules.
class SegmentMenu {
public:
    // Items in order; the second line holds the segment's name and cannot be chosen.
    static constexpr std::array<std::string_view, 15> ITEMS = {
        "S: segment number   [  ]", "   ==>                 1", "E: segment enabled   [ ]",
        "C: cycle time    [     ]", "I: set input value...",    "L: set local var value..",
        "O: set output value...",   "G: set output gain...",    "P: preset to...",
        "N: enable rule...",        "D: disable rule...",       "A: enable all rules",
        "M: combined result only",  "R: display result...",     "F: display rule firing..",
    };
    // Commands by their place among the items that can be chosen.
    enum Command : int {
        CHOOSE_SEGMENT, TOGGLE_ENABLED, CYCLE_TIME, INPUT_VALUE, LOCAL_VALUE, OUTPUT_VALUE, OUTPUT_GAIN,
        PRESET, ENABLE_RULE, DISABLE_RULE, ENABLE_ALL, COMBINED_ONLY, DISPLAY_RESULT, DISPLAY_FIRING,
    };
    static constexpr std::string_view NO_RULE = "Error: There is NO rule in this segment";
    static constexpr std::string_view NOT_FUZZY_OUTPUT = "Error: Not a fuzzy output variable";
    static constexpr std::string_view VALUE_PROMPT = "Enter new value: ";

    explicit SegmentMenu(RunControlSystem& system);

    // Shows the menu for the current segment, runs the chosen command and
    // returns the key that closed the menu.
    KeyCode run();
    // Runs one command on the current segment.
    void perform(int command);

    // The items with the segment's number, name, enabled mark and cycle time filled in.
    static std::vector<std::string> filledItems(int16_t number, const std::string& name, bool active, float cycleTime);
    // The prompt of a number item: its text from the fourth character, cut
    // to length, and ": ".
    static std::string itemPrompt(std::string_view item, std::size_t length);

private:
    void ruleCommand(int command, DisplaySegment& shown);
    // An output of the current segment with rules, or -1 (after the error when it has none).
    int16_t chooseFuzzyOutput(DisplaySegment& shown);
    float askValue(std::string_view prompt);

    RunControlSystem& system_;
};

}  // namespace tavrel
