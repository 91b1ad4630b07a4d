#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/RuleBase.h"
#include "shell/monitor/DisplayRule.h"
#include "shell/monitor/SavedPanel.h"
#include "ui/Viewport.h"

namespace tavrel {

class Chart;
class DisplaySet;
class MonitorScreen;
class TextWindow;

// The rule base of an output as the monitor shows it: the rules chosen for
// display, one row each, and a combined panel with every rule's THEN set
// cut at its strength, the output's value marked below it and written out.
// Rows are laid out only when the layout changes, a rule's THEN and result
// panels drawn only when its strength changed, the value only when the
// output changed; nothing is allocated per cycle.
class Fzout : public RuleBase {
public:
    // The output is not owned; neither is the screen.
    Fzout(ScaledValue* output, std::unique_ptr<Rule> first, MonitorScreen& screen);
    ~Fzout() override;

    // A slot outside the rules held is ignored.
    void setRuleShown(int16_t slot, bool on);
    bool ruleShown(int16_t slot) const;
    int16_t shownCount() const { return shownCount_; }

    // Lays the display out in the area (percent of the screen); the next
    // draw draws everything.
    void locate(const ScreenArea& area);
    // Draws the current state; nothing before the first locate.
    void draw();

    bool located() const { return located_; }
    const ScreenArea& area() const { return area_; }
    bool layoutChanged() const { return layoutChanged_; }
    const ScreenArea& rowArea(int16_t shownIndex) const { return rowAreas_[static_cast<std::size_t>(shownIndex)]; }
    const RuleRow& row(int16_t slot) const { return rows_[static_cast<std::size_t>(slot)]; }
    const ScreenArea& combinedPanel() const { return combinedPanel_; }
    const ScreenArea& outputPanel() const { return outputPanel_; }
    // How many THEN and result panel pairs the last draw drew.
    int16_t resultsDrawn() const { return resultsDrawn_; }

    // Share of the area's width the rule rows take.
    static constexpr float RULES_WIDTH = 0.6f;

private:
    void createWindows();
    void drawCombined();
    void drawOutput();

    MonitorScreen& screen_;
    std::unique_ptr<Chart> outputChart_;
    std::unique_ptr<TextWindow> valueText_;
    std::unique_ptr<DisplaySet> shownSet_;
    std::unique_ptr<DisplayRule> drawRule_;
    std::unique_ptr<DisplaySet> combinedSet_;
    std::array<RuleRow, MAX_RULES> rows_;
    std::array<ScreenArea, MAX_RULES> rowAreas_;
    std::array<bool, MAX_RULES> ruleShown_{};
    std::array<uint16_t, MAX_RULES> combinedStrengths_{};
    SavedPanel combinedGrid_;  // the combined panel cleared, with its grid
    SavedPanel outputGrid_;    // the output chart cleared, with its grid
    ScreenArea area_;
    ScreenArea combinedPanel_;
    ScreenArea outputPanel_;
    bool located_ = false;
    bool layoutChanged_ = true;
    float outputStep_ = 0;
    float outputLabelY_ = 0;  // bottom of the "OUTPUT: " label
    int16_t shownCount_ = 0;
    int16_t resultsDrawn_ = 0;
};

}  // namespace tavrel
