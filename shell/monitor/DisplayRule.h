#pragma once

#include <array>
#include <cstdint>

#include "engine/Rule.h"
#include "shell/monitor/SavedPanel.h"
#include "ui/Viewport.h"

namespace tavrel {

class DisplaySet;
class MonitorScreen;

// Where one shown rule is drawn (percent of the screen), and what was drawn
// last in its THEN and result panels.
struct RuleRow {
    ScreenArea frame;
    float labelRight = 0;  // right edge of the label column
    int16_t slots = 0;     // term slots, stacked from the top
    std::array<ScreenArea, Rule::MAX_TERMS> termPanels{};
    std::array<SavedPanel, Rule::MAX_TERMS> termPictures;  // each IF panel's set on its grid
    ScreenArea thenPanel;
    ScreenArea resultPanel;
    bool mustDraw = true;
    float lastStrength = -1.0f;
};

// Lays out and draws one rule: its IF sets with the inputs' values and
// degrees, its THEN set cut at the rule's strength and its result. One
// object draws every shown rule of every output.
class DisplayRule {
public:
    // Neither is owned; the set draws every panel.
    DisplayRule(MonitorScreen& screen, DisplaySet& set);

    // Room around the panels of a row, in percent of the screen.
    struct Room {
        float labelWidth;  // the label column: "IF", "AND", "OR" and the IF panels' y labels
        float title;       // a line of the monitor's text above each panel
        float xLabels;     // a line of grid labels below each panel
        float yLabels;     // grid labels left of the THEN and result panels
        float panel;       // the least height a panel's grid labels need
    };
    // The room of the monitor's text style and the charts' label font now.
    static Room roomNow(MonitorScreen& screen, DisplaySet& set);

    // The panels of a row: the label column, then three equal columns
    // (terms, THEN, result). Term slots share the height, slot 0 at the top;
    // every panel has its title line above it and its x labels below.
    static RuleRow arrange(const ScreenArea& frame, int slots, const Room& room);
    // The least height of a row with that many term slots.
    static float minimumHeight(int slots, const Room& room);
    // Whether every panel of the arranged row can carry its grid labels.
    bool labelsFit(const Rule& rule, const RuleRow& row);

    // Arranges the row for the rule and draws its frame and labels; the
    // next draw draws every panel.
    void layout(const Rule& rule, const ScreenArea& frame, RuleRow& row);
    // IF panels every time (their sets and grids put back as saved after the
    // first drawing, the value and degree lines drawn anew); THEN and result
    // panels when the strength changed or after a layout. Returns whether
    // those two were drawn.
    bool draw(const Rule& rule, RuleRow& row);

private:
    MonitorScreen& screen_;
    DisplaySet& set_;
};

}  // namespace tavrel
