#pragma once

#include <array>
#include <cstdint>

#include "engine/Rule.h"
#include "shell/monitor/Chart.h"
#include "shell/monitor/SavedPanel.h"
#include "ui/widgets/Viewport.h"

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
    Chart::LabelRoom termLabels;  // room for the grid labels of each IF panel
    Chart::LabelRoom sideLabels;  // and of the THEN and result panels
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
        float labelWidth;   // the label column: "IF", "AND", "OR" and the IF panels' y labels
        float titleDrop;    // from the top of a title line to the bottom of its text
        float title;        // a title line above each panel, clear of its top y label
        float xLabels;      // a line of x labels below a panel
        float halfLabel;    // half a label below a panel without x labels
        float yLabels;      // y labels 0, 0.5 and 1 left of a panel
        float yEnds;        // y labels 0 and 1 only
        float labelHeight;  // one label
        float panelWidth;   // least width of a legible plot; its least height is labelHeight
        float scaleX, scaleY;  // pixels per percent

        // Room for labels left of and below a panel, in pixels.
        Chart::LabelRoom labels(float left, float below) const {
            return {static_cast<int>(left * scaleX), static_cast<int>(below * scaleY)};
        }
    };
    // The room of the monitor's text style and the charts' label font now.
    static Room roomNow(MonitorScreen& screen, DisplaySet& set);

    // The panels of a row: the label column, then three equal columns
    // (terms, THEN, result). Term slots share the height, slot 0 at the top;
    // every panel has its title line above it and its x labels below when
    // the plot keeps its least height, and the THEN and result panels their
    // y labels to their left: all three when that leaves the panel twice
    // their width, else 0 and 1 when that leaves room for a plot, else none.
    static RuleRow arrange(const ScreenArea& frame, int slots, const Room& room);
    // Whether every panel of the arranged row has room for a plot.
    static bool legible(const RuleRow& row, const Room& room);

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
