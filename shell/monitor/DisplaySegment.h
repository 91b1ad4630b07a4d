#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/Keyboard.h"
#include "language/Segment.h"
#include "settings/Settings.h"
#include "shell/monitor/StripCharts.h"
#include "ui/widgets/Viewport.h"

namespace tavrel {

class ColumnPanel;
class Fzout;
class MonitorScreen;

// A segment with its live monitor display: a header, the rules table with
// a mark per rule (' ' enabled, 'X' disabled, '*' fired) and the value of
// every variable under its column, strip charts of the variables and, in
// whole and no-plot mode, the fuzzy output views of its outputs.
class DisplaySegment : public Segment {
public:
    static constexpr int MAX_OUTPUT_VIEWS = 20;

    // The screen is not owned; the sink may be null.
    DisplaySegment(int16_t id, MessageSink* sink, MonitorScreen& screen);
    // A copy of a loaded segment (for adapt mode), not yet compiled.
    DisplaySegment(const Segment& source, MessageSink* sink, MonitorScreen& screen);
    ~DisplaySegment() override;

    // Every output's rule base draws itself.
    std::unique_ptr<RuleBase> makeRuleBase(ScaledValue* output, std::unique_ptr<Rule> first) override;

    // Lays out and draws the whole display in the area (percent of the screen).
    void layout(const ScreenArea& area);
    // After every cycle: values, marks, plots and views.
    void update(double time);
    // 0: mark disabled rules; 1: mark enabled and disabled rules; 2: also
    // fired rules. Then redraws the mark column.
    void markRules(int mode);
    // The rules table and symbol table as text, appended to the file.
    void writeReport(std::FILE* file) const;
    virtual std::string reportText() const;
    // Only for an output with rules.
    virtual void setOutputView(int16_t output, bool on);
    virtual void setRuleShown(int16_t rule, bool on);
    // The output's view on and no single rule of it shown.
    void showResultOnly(int16_t output);

    DisplayMode displayMode() const { return displayMode_; }
    void setDisplayMode(DisplayMode mode) { displayMode_ = mode; }
    // Whether updates mark fired rules (while a run shows them); the mark
    // column's title changes at once.
    void setShowFiring(bool on);
    bool showFiring() const { return showFiring_; }
    // A note at the right end of the header's second line (what stands in
    // the segment's place); empty for none. Shown from the next layout.
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    const std::string& caption() const { return caption_; }
    // Time already shown in the current plot sweep.
    double plotTimeShown() const { return plots_.timeShown(); }
    // The user picks a row of the rules table; -1 when cancelled.
    int16_t chooseRule();
    // Home, Up, PgUp, Left, Right, End, Down, PgDn scroll the rules table;
    // false for any other key.
    bool scroll(KeyCode key);

    bool outputView(int16_t output) const;
    int16_t outputViewCount() const { return outputViewCount_; }
    // The output's displaying rule base; null when it has no rules or
    // its rule base does not display (a derived segment made it plain).
    Fzout* fzout(int16_t output) const;
    char mark(int16_t rule) const;
    bool laidOut() const { return laidOut_; }
    // Whether the screen shows this display: no other was laid out since its
    // own last layout.
    bool onScreen() const;
    float lineHeight() const { return lineHeight_; }
    float charWidth() const { return charWidth_; }
    const StripCharts& plots() const { return plots_; }
    // Null before the first layout.
    ColumnPanel* rulesTable() const { return rulesTable_.get(); }
    // Kind (0 input, 1 output, 2 local) and index of the variable of table
    // column c (from 2).
    struct ColumnVariable {
        int kind = -1;
        int16_t index = -1;
    };
    ColumnVariable columnVariable(int column) const;

protected:
    // The display of a fresh copy: nothing laid out or shown, the mode the
    // settings give.
    void resetDisplay();

private:
    MonitorScreen& screen() const { return screen_; }
    DisplayMode shownMode() const;
    const ScaledValue* valueOf(ColumnVariable variable) const;
    std::string cellText(int16_t rule, ColumnVariable variable) const;
    std::string valueText(ColumnVariable variable) const;
    bool ruleFired(int16_t rule) const;
    void buildTable(bool withLocals);
    void styleTable();
    void drawHeader(const ScreenArea& area, float y1, float y2);
    void layoutPlots(DisplayMode mode, const ScreenArea& area, float top);
    void layoutViews(DisplayMode mode, const ScreenArea& area, float tableTop);
    void showValues();

    MonitorScreen& screen_;
    DisplayMode displayMode_;
    bool showFiring_ = false;
    std::string caption_;
    StripCharts plots_;
    ScreenArea plotArea_;
    std::array<bool, MAX_OUTPUT_VIEWS> outputViews_{};
    int16_t outputViewCount_ = 0;
    std::unique_ptr<ColumnPanel> rulesTable_;
    bool tableHasLocals_ = false;
    std::vector<ColumnVariable> columns_;  // from column 2 on
    std::vector<char> marks_;
    bool laidOut_ = false;
    uint64_t layoutTurn_ = 0;  // of the screen, at the last layout
    float lineHeight_ = 0;
    float charWidth_ = 0;
};

}  // namespace tavrel
