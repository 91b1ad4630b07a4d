#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/RuleBase.h"
#include "shell/monitor/DisplayRule.h"
#include "shell/monitor/SavedPanel.h"
#include "ui/widgets/Viewport.h"

namespace tavrel {

class Chart;
class DisplaySet;
class MonitorScreen;
class TextWindow;

// The rule base of an output as the monitor shows it. The output chart
// covers the whole area: its grid, with the output's range below and 0 to
// 1 to the left, lies behind everything else, and the output's value is
// marked on it where nothing covers it. In front of it the rules chosen for
// display, one row each, in the left part, as many as can be read; on the
// right a combined panel with every rule's THEN set cut at its strength,
// and the value written out. Rows are laid out only when the layout
// changes, a rule's THEN and result panels drawn only when its strength
// changed, the value only when the output changed; nothing is allocated
// per cycle.
class Fzout : public RuleBase {
public:
    // The output is not owned; neither is the screen.
    Fzout(ScaledValue* output, std::unique_ptr<Rule> first, MonitorScreen& screen);
    ~Fzout() override;

    // A slot outside the rules held is ignored.
    void setRuleShown(int16_t slot, bool on);
    bool ruleShown(int16_t slot) const;
    int16_t shownCount() const { return shownCount_; }

    // Whether the display can be read in the area: its combined panel and
    // the band the value is marked in have room for a plot.
    bool fits(const ScreenArea& area);
    // Lays the display out in the area (percent of the screen); the next
    // draw draws everything.
    void locate(const ScreenArea& area);
    // Takes the display off the screen's layout: draw draws nothing until
    // the next locate.
    void hide() { located_ = false; }
    // Draws the current state; nothing before the first locate.
    void draw();

    bool located() const { return located_; }
    const ScreenArea& area() const { return area_; }
    bool layoutChanged() const { return layoutChanged_; }
    // The shown rules laid out in rows, from the first; fewer than
    // shownCount when not all rows could be read.
    int16_t rowCount() const { return rowCount_; }
    const ScreenArea& rowArea(int16_t shownIndex) const { return rowAreas_[static_cast<std::size_t>(shownIndex)]; }
    const RuleRow& row(int16_t slot) const { return rows_[static_cast<std::size_t>(slot)]; }
    const ScreenArea& combinedPanel() const { return layout_.combined; }
    const ScreenArea& outputChartArea() const { return layout_.chart; }
    // How many THEN and result panel pairs the last draw drew.
    int16_t resultsDrawn() const { return resultsDrawn_; }

    // Share of the output chart's width the rule rows take.
    static constexpr float RULES_WIDTH = 0.6f;

private:
    // Where the parts go in an area, in percent of the screen.
    struct Layout {
        ScreenArea chart;      // the output chart, its labels outside
        ScreenArea combined;   // the combined panel
        ScreenArea valueBand;  // the part of the right side the value is marked in
        float split = 0;       // right edge of the rule rows
        float outputLabelY = 0;
        float valueLeft = 0;
        float lineHeight = 0;
        Chart::LabelRoom combinedLabels;  // pixels for the combined panel's labels
        DisplayRule::Room room{};         // around the panels of rule rows
    };
    // A part of the output chart nothing else covers, where the value marker
    // shows; its world is the output chart's world there.
    struct MarkerBand {
        std::unique_ptr<Chart> chart;
        SavedPanel background;  // the output chart's grid there
        bool used = false;
    };

    void createWindows();
    Layout arrange(const ScreenArea& area);
    // How many shown rules, from the first, have legible rows when they
    // share the area.
    int16_t rowsFitting(const ScreenArea& rows);
    void placeBand(MarkerBand& band, const ScreenArea& part);
    void drawTitles();
    void drawCombined();
    void drawOutput();

    MonitorScreen& screen_;
    std::unique_ptr<Chart> outputChart_;
    std::unique_ptr<TextWindow> valueText_;
    std::unique_ptr<DisplaySet> shownSet_;
    std::unique_ptr<DisplayRule> drawRule_;
    std::unique_ptr<DisplaySet> combinedSet_;
    std::array<MarkerBand, 2> bands_;  // the value side, and the rows' side while it has no rows
    std::array<RuleRow, MAX_RULES> rows_;
    std::array<ScreenArea, MAX_RULES> rowAreas_;
    std::array<bool, MAX_RULES> ruleShown_{};
    std::array<uint16_t, MAX_RULES> combinedStrengths_{};
    SavedPanel combinedGrid_;  // the combined panel cleared, with its grid
    Layout layout_;
    ScreenArea area_;
    bool located_ = false;
    bool layoutChanged_ = true;
    int16_t shownCount_ = 0;
    int16_t rowCount_ = 0;
    int16_t resultsDrawn_ = 0;
};

}  // namespace tavrel
