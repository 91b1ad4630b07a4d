/*
 * Extends a segment with a live monitor display drawn on the shared MonitorScreen. layout()
 * measures text, draws the two-line header, builds the rules table when it is missing or the
 * local-variable setting changed, fills the column footers, then places strip charts and output
 * views as the shown mode asks, and records the screen's layout turn. update() refreshes only what
 * the last layout placed and does nothing before one. Table column 0 holds one mark per visible
 * rule, kept in step with marks_; column 1 holds rule numbers; each column from 2 maps through
 * columns_ to a variable.
 */
#include "shell/monitor/DisplaySegment.h"

#include <algorithm>

#include "core/KeyCodes.h"
#include "shell/monitor/Formatted.h"
#include "shell/monitor/Fzout.h"
#include "shell/monitor/MonitorLayout.h"
#include "shell/monitor/MonitorScreen.h"
#include "shell/monitor/SegmentReports.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/ColumnPanel.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/TextWindow.h"

namespace tavrel {

namespace {

// Characters a column keeps free for the value under it.
constexpr std::size_t VALUE_WIDTH = 9;

// Names are stored with one trailing blank.
std::string joinedNames(const Segment& segment, int kind, int count) {
    std::string names;
    // Each name pointer is dereferenced, so every index below count must name a variable of that
    // kind; the names run together with no separator added.
    for (int16_t i = 0; i < count; ++i) names += *segment.variableName(kind, i);
    return names;
}

}  // namespace

// The display mode starts as the screen's settings give it; every other display field keeps its
// declared default until the first layout.
DisplaySegment::DisplaySegment(int16_t id, MessageSink* sink, MonitorScreen& screen)
    : Segment(id, sink), screen_(screen), displayMode_(screen.settings().displayMode), plots_(screen) {}

DisplaySegment::DisplaySegment(const Segment& source, MessageSink* sink, MonitorScreen& screen)
    : Segment(source, sink), screen_(screen), displayMode_(screen.settings().displayMode), plots_(screen) {}

DisplaySegment::~DisplaySegment() = default;

void DisplaySegment::resetDisplay() {
    displayMode_ = screen_.settings().displayMode;
    showFiring_ = false;
    caption_.clear();
    plots_.clear();
    plots_.restart();
    plotArea_ = {};
    outputViews_.fill(false);
    outputViewCount_ = 0;
    rulesTable_.reset();
    tableHasLocals_ = false;
    columns_.clear();
    marks_.clear();
    laidOut_ = false;
    layoutTurn_ = 0;
    lineHeight_ = 0;
    charWidth_ = 0;
}

// Every rule base made here is an Fzout, which is what fzout() later recovers with dynamic_cast.
std::unique_ptr<RuleBase> DisplaySegment::makeRuleBase(ScaledValue* output, std::unique_ptr<Rule> first) {
    return std::make_unique<Fzout>(output, std::move(first), screen_);
}

Fzout* DisplaySegment::fzout(int16_t output) const {
    if (output < 0 || output >= outputCount()) return nullptr;
    // The cast yields null both for a null rule base and for one that is not an Fzout.
    return dynamic_cast<Fzout*>(ruleBase(output));
}

bool DisplaySegment::outputView(int16_t output) const {
    return output >= 0 && output < MAX_OUTPUT_VIEWS && outputViews_[static_cast<std::size_t>(output)];
}

void DisplaySegment::setOutputView(int16_t output, bool on) {
    // Outputs without a displaying rule base, or past the fixed view array, are ignored. The count
    // changes only on a real flip, so repeated calls cannot push it off.
    if (fzout(output) == nullptr || output >= MAX_OUTPUT_VIEWS) return;
    bool& view = outputViews_[static_cast<std::size_t>(output)];
    if (view == on) return;
    view = on;
    outputViewCount_ = static_cast<int16_t>(outputViewCount_ + (on ? 1 : -1));
    // update() skips drawing until the next layout has placed the views again.
    laidOut_ = false;
}

void DisplaySegment::setRuleShown(int16_t rule, bool on) {
    RuleRecord* record = ruleRecordAt(rule);
    if (record == nullptr) return;
    // A rule with no output variable, or not entered in a rule base, only gets its record flag
    // set.
    if (record->outputVariable >= 0 && record->indexInRuleBase >= 0) {
        if (Fzout* view = fzout(variable(record->outputVariable).outputIndex))
            view->setRuleShown(record->indexInRuleBase, on);
    }
    record->shown = on;
}

// Hides every visible rule whose output variable maps to this output, then turns its view on.
// Unknown outputs change nothing.
void DisplaySegment::showResultOnly(int16_t output) {
    Fzout* view = fzout(output);
    if (view == nullptr) return;
    for (int16_t n = 0; n < visibleRuleCount(); ++n) {
        const RuleRecord* record = ruleRecordAt(n);
        if (record != nullptr && record->outputVariable >= 0 && variable(record->outputVariable).outputIndex == output)
            setRuleShown(n, false);
    }
    setOutputView(output, true);
}

DisplayMode DisplaySegment::shownMode() const {
    return monitor_layout::effectiveMode(displayMode_, hasDataTable());
}

DisplaySegment::ColumnVariable DisplaySegment::columnVariable(int column) const {
    // Columns 0 and 1 are the marks and rule numbers, so column 4 maps to columns_[2]. Any other
    // column gives kind -1, which valueOf turns into null.
    const int k = column - 2;
    if (k < 0 || k >= static_cast<int>(columns_.size())) return {};
    return columns_[static_cast<std::size_t>(k)];
}

const ScaledValue* DisplaySegment::valueOf(ColumnVariable v) const {
    // Kind 0 is an input, 1 an output and 2 a local, as buildTable filled columns_.
    switch (v.kind) {
        case 0: return input(v.index);
        case 1: return output(v.index);
        case 2: return local(v.index);
        default: return nullptr;
    }
}

std::string DisplaySegment::valueText(ColumnVariable v) const {
    const ScaledValue* value = valueOf(v);
    // The decoded current value in at most six significant digits, so 1234567 prints as
    // 1.23457e+06. An unmapped column gives an empty string.
    return value == nullptr ? std::string() : formatted("%.6g", static_cast<double>(value->decode(value->current())));
}

// The symbol the rule tests for an input, or sets for an output.
std::string DisplaySegment::cellText(int16_t rule, ColumnVariable v) const {
    const RuleRecord* record = ruleRecordAt(rule);
    if (record == nullptr) return {};
    // A symbol number outside the segment's symbols shows as blank.
    auto symbol = [this](int16_t s) { return s >= 0 && s < symbolCount() ? symbolName(s) : std::string(); };
    if (v.kind == 0) {
        // The record's per-variable arrays are indexed by variable number, so the input index is
        // first turned into its variable. A connective of NONE means the rule does not test that
        // input.
        const int16_t vi = inputVariable(v.index);
        return record->connective[static_cast<std::size_t>(vi)] != Connective::NONE
                   ? symbol(record->symbol[static_cast<std::size_t>(vi)])
                   : std::string();
    }
    // An output cell is filled only in the row of a rule that sets that output.
    if (v.kind == 1 && record->outputVariable == outputVariable(v.index)) return symbol(record->outputSymbol);
    return {};
}

bool DisplaySegment::ruleFired(int16_t rule) const {
    const RuleRecord* record = ruleRecordAt(rule);
    // Disabled rules and rules not entered in a rule base never count as fired.
    if (record == nullptr || !record->enabled || record->outputVariable < 0 || record->indexInRuleBase < 0) return false;
    const RuleBase* base = ruleBase(variable(record->outputVariable).outputIndex);
    if (base == nullptr || record->indexInRuleBase >= base->ruleCount()) return false;
    // A rule weighs in the output once its strength reaches a hundredth of a percent.
    return base->rule(record->indexInRuleBase)->strength() >= 100;
}

char DisplaySegment::mark(int16_t rule) const {
    // Out of range, including before the table exists when marks_ is empty, reads as a blank mark.
    if (rule < 0 || rule >= static_cast<int16_t>(marks_.size())) return ' ';
    return marks_[static_cast<std::size_t>(rule)];
}

// The font, titles and colours of the columns as the settings and the
// colour scheme have them now.
void DisplaySegment::styleTable() {
    // Runs on every layout after the table exists: it passes explicit column numbers where
    // buildTable passed -1, with one colour per variable column.
    const ColorScheme& colors = screen_.colors();
    ColumnPanel& table = *rulesTable_;
    table.setFont(screen_.settings().textFont, screen_.settings().fontSize);
    table.addColumn(0, "", colors.displayColors[5]);
    table.addColumn(1, "", colors.displayColors[5]);
    for (std::size_t k = 0; k < columns_.size(); ++k)
        table.addColumn(static_cast<int>(k) + 2, *variableName(columns_[k].kind, columns_[k].index),
                        colors.variableColors[k % colors.variableColors.size()]);
}

void DisplaySegment::buildTable(bool withLocals) {
    const ColorScheme& colors = screen_.colors();
    // A new table each time, so columns and rows never carry over from the last build.
    rulesTable_ = std::make_unique<ColumnPanel>(screen_.windows());
    ColumnPanel& table = *rulesTable_;
    table.addColumn(-1, "", colors.displayColors[5]);
    table.addColumn(-1, "", colors.displayColors[5]);
    columns_.clear();
    // Column order is fixed: all inputs, then all outputs, then locals only when asked.
    for (int16_t i = 0; i < inputCount(); ++i) columns_.push_back({0, i});
    for (int16_t i = 0; i < outputCount(); ++i) columns_.push_back({1, i});
    if (withLocals)
        for (int16_t i = 0; i < localCount(); ++i) columns_.push_back({2, i});
    for (std::size_t k = 0; k < columns_.size(); ++k) {
        const ColumnVariable v = columns_[k];
        const int c = table.addColumn(-1, *variableName(v.kind, v.index),
                                      colors.variableColors[k % colors.variableColors.size()]);
        // A negative result means the table took no more columns. columns_ is cut at k, so it
        // keeps matching the table's columns from 2 on, and later variables get no column.
        if (c < 0) {
            columns_.resize(k);
            break;
        }

    }
    const int16_t rules = visibleRuleCount();
    // The max keeps a negative rule count from turning into a huge size.
    marks_.assign(static_cast<std::size_t>(std::max<int16_t>(rules, 0)), ' ');
    for (int16_t n = 0; n < rules; ++n) {
        const RuleRecord* record = ruleRecordAt(n);
        // Disabled rules start marked 'X' and all others blank; fired marks come only from
        // markRules.
        marks_[static_cast<std::size_t>(n)] = record != nullptr && !record->enabled ? 'X' : ' ';
        table.addCell(0, std::string(1, marks_[static_cast<std::size_t>(n)]));
        table.addCell(1, formatted("%d", n));
        for (std::size_t k = 0; k < columns_.size(); ++k)
            table.addCell(static_cast<int>(k) + 2, cellText(n, columns_[k]));
    }
    tableHasLocals_ = withLocals;
}

void DisplaySegment::drawHeader(const ScreenArea& area, float y1, float y2) {
    TextWindow& plot = screen_.plot();
    // Two header lines at y1 and y2. Segment and cycle sit at the left; counts start at x3, two
    // characters past the wider of those texts; variable lists start at x4.
    const std::string segmentText = formatted(" Segment %d", id());
    const std::string cycleText = formatted(" Cycle %.5g", static_cast<double>(cycleTime()));
    plot.drawText(area.left, y1, segmentText);
    plot.drawText(area.left, y2, cycleText);
    const float x3 = area.left + std::max(plot.textWidthWorld(segmentText), plot.textWidthWorld(cycleText)) +
                     2 * charWidth_;
    const std::string countText = formatted("%d", visibleSymbolCount());
    plot.drawText(x3, y1, countText + " Symbols ");
    const bool samples = hasDataTable();
    // With a data table the count of visible rows reads as samples rather than rules.
    plot.drawText(x3, y2, formatted("%d", visibleRuleCount()) + (samples ? " Samples " : " Rules   "));
    const float x4 = x3 + plot.textWidthWorld(countText) + 1.2f * plot.textWidthWorld(" Symbols ");
    plot.drawText(x4, y1, formatted("%d Inp VAR : ", inputCount()) + joinedNames(*this, 0, inputCount()));
    std::string outputs = formatted("%d Out VAR : ", outputCount()) + joinedNames(*this, 1, outputCount());
    if (!caption_.empty()) {
        // The caption keeps its place at the right; the names that reach it are cut.
        const float captionLeft = area.right - plot.textWidthWorld(caption_) - charWidth_;
        // The pixel width runs from x4 to one character short of the caption.
        outputs = plot.fittingText(outputs, plot.toPixelX(captionLeft - charWidth_) - plot.toPixelX(x4));
        plot.drawText(captionLeft, y2, caption_);
    }
    plot.drawText(x4, y2, outputs);
}

void DisplaySegment::layout(const ScreenArea& area) {
    const Settings& settings = screen_.settings();
    const DisplayMode mode = shownMode();
    TextWindow& plot = screen_.plot();
    // The text style is applied and the plot window activated before any measuring, so widths and
    // heights come from the font that will draw.
    screen_.applyTextStyle();
    plot.activate();
    charWidth_ = plot.textWidthWorld("*");
    // The line height depends on both the visible rule count and the area's height.
    lineHeight_ = monitor_layout::lineHeight(plot.textHeightWorld(" Symbols "), visibleRuleCount(),
                                             area.top - area.bottom);
    const float y1 = area.top - lineHeight_;
    const float y2 = y1 - lineHeight_;
    drawHeader(area, y1, y2);

    // The table is rebuilt only when there is none yet or it was built for the other
    // local-variable setting; otherwise it is kept and restyled.
    if (!rulesTable_ || tableHasLocals_ != settings.displayLocalVariables) buildTable(settings.displayLocalVariables);
    ColumnPanel& table = *rulesTable_;
    styleTable();
    table.setMarkTitle(showFiring_);
    // Each column keeps room for most values; a longer one is cut at its edge.
    for (std::size_t k = 0; k < columns_.size(); ++k) {
        std::string value = valueText(columns_[k]);
        // Short values are padded with blanks to nine characters, so "0.5" becomes "0.5" and six
        // blanks and its column is laid out wide enough for later values.
        if (value.size() < VALUE_WIDTH) value.resize(VALUE_WIDTH, ' ');
        table.column(static_cast<int>(k) + 2)->setFooter(value);
    }
    const float tableTop = y2 - lineHeight_;
    table.place(charWidth_ / 2, tableTop, settings.windowSplit, area.bottom);
    // In plot-only mode the columns are placed but not drawn.
    table.drawColumns(mode != DisplayMode::DISPLAY_PLOT_ONLY);

    if (monitor_layout::showsPlots(mode)) layoutPlots(mode, area, tableTop);
    // The views' top, three lines below the area top, is the same height as tableTop.
    if (monitor_layout::showsViews(mode)) layoutViews(mode, area, area.top - 3 * lineHeight_);
    laidOut_ = true;
    // The turn is taken last, so onScreen() holds from this layout until another display lays out.
    layoutTurn_ = screen_.takeLayoutTurn();
}

void DisplaySegment::layoutPlots(DisplayMode mode, const ScreenArea& area, float top) {
    const Settings& settings = screen_.settings();
    const ColorScheme& colors = screen_.colors();
    plots_.clear();
    // n counts only charts actually added, so colours follow added charts and skipped variables
    // use none.
    int n = 0;
    auto add = [&](const ScaledValue* value, int kind, int16_t index) {
        if (value != nullptr && plots_.add(*value, *variableName(kind, index),
                                           colors.variableColors[static_cast<std::size_t>(n) % colors.variableColors.size()]))
            ++n;
    };
    for (int16_t i = 0; i < inputCount(); ++i) add(input(i), 0, i);
    for (int16_t i = 0; i < outputCount(); ++i) add(output(i), 1, i);
    if (settings.displayLocalVariables)
        for (int16_t i = 0; i < localCount(); ++i) add(local(i), 2, i);
    TextWindow& plot = screen_.plot();
    const float valueWidth = plot.textWidthWorld("000.00");
    // The names left of the plots keep clear of the table's drawn columns:
    // in plot-only mode those end with the rule numbers.
    float drawnRight = std::max(settings.windowSplit, rulesTable_->placedRight());
    if (mode == DisplayMode::DISPLAY_PLOT_ONLY) {
        const Menu* numbers = rulesTable_->column(1);
        // The rule-number column's right edge comes in pixels and is divided by scaleX to get
        // world units. When that column is not placed, the plots may start at the area's left.
        drawnRight = numbers != nullptr && numbers->placed() ? static_cast<float>(numbers->right()) / plot.scaleX()
                                                             : area.left;
    }
    screen_.applyTextStyle();
    const int nameMargin = monitor_layout::nameMargin(screen_.graphics().textHeight("M"));
    // With a name margin of 6 pixels and a scaleX of 10 pixels per unit, the plots start at least
    // 0.65 units right of drawnRight.
    const float minimumLeft = drawnRight + (static_cast<float>(nameMargin) + 0.5f) / plot.scaleX();
    plotArea_ = monitor_layout::plotColumn(mode, area, settings.windowSplit, charWidth_, valueWidth, top, minimumLeft);
    // A split that leaves the plots no width shows none.
    if (plotArea_.right - plotArea_.left < 2 * charWidth_) plots_.clear();
    // Each chart gets its own slice of plotArea_; restart then begins a fresh sweep for all of
    // them.
    for (int i = 0; i < plots_.count(); ++i)
        plots_.place(i, monitor_layout::plotSlice(mode, plotArea_, plots_.count(), i), settings.plotDuration);
    plots_.restart();
}

// As many views as can be read, from the first output, and a line saying
// how many are shown when not all.
void DisplaySegment::layoutViews(DisplayMode mode, const ScreenArea& area, float tableTop) {
    // When no view is chosen, every output is offered. Only outputs with a displaying rule base
    // take it.
    if (outputViewCount_ == 0)
        for (int16_t o = 0; o < outputCount(); ++o) setOutputView(o, true);
    // The views start at the split, right of the table's marks and numbers.
    const float split = std::max(screen_.settings().windowSplit, rulesTable_->placedRight());
    const ScreenArea column = monitor_layout::viewColumn(mode, area, plotArea_, split, tableTop);
    std::vector<Fzout*> views;
    for (int16_t o = 0; o < outputCount(); ++o)
        if (outputView(o)) views.push_back(fzout(o));
    const int count = static_cast<int>(views.size());
    const auto fitting = [&](const ScreenArea& stack) {
        // Tries the most views first: for n stacked views, each must fit its slice k of n. With
        // three chosen where the third's slice is too small but two fit, two are shown. It returns
        // 0 if even one does not fit.
        for (int n = count; n > 0; --n) {
            int k = 0;
            while (k < n && views[static_cast<std::size_t>(k)]->fits(monitor_layout::slice(stack, n, k))) ++k;
            if (k == n) return n;
        }
        return 0;
    };
    ScreenArea stack = column;
    int shown = fitting(stack);
    TextWindow& plot = screen_.plot();
    if (shown < count) {
        // Raises the stack's bottom by one line to leave room for the note, without passing its
        // top, and fits again in the smaller stack.
        stack.bottom = std::min(stack.top, column.bottom + lineHeight_);
        shown = fitting(stack);
        screen_.applyTextStyle();
        const int pixels = plot.toPixelX(column.right) - plot.toPixelX(column.left + charWidth_);
        plot.drawText(column.left + charWidth_, column.bottom + lineHeight_ * 0.2f,
                      shownNote(plot, shown, count, "outputs", pixels));
    }
    for (int k = 0; k < count; ++k) {
        // The first shown views take the slices; the rest are hidden.
        if (k < shown)
            views[static_cast<std::size_t>(k)]->locate(monitor_layout::slice(stack, shown, k));
        else
            views[static_cast<std::size_t>(k)]->hide();
    }
    screen_.applyTextStyle();
    plot.applyTextStyle();  // measuring the views' labels changed it
}

void DisplaySegment::showValues() {
    ColumnPanel& table = *rulesTable_;
    for (std::size_t k = 0; k < columns_.size(); ++k) {
        const int c = static_cast<int>(k) + 2;
        // Columns the table does not show are skipped.
        if (!table.shown(c)) continue;
        Menu& column = *table.column(c);
        const std::string text = valueText(columns_[k]);
        // Footer text is written only when it changed.
        if (text != column.footer()) column.setFooterText(text);
    }
}

void DisplaySegment::markRules(int mode) {
    if (!rulesTable_) return;
    ColumnPanel& table = *rulesTable_;
    // Limited to marks_.size(), so rules added after the table was built are not touched.
    const int16_t rules = std::min<int16_t>(visibleRuleCount(), static_cast<int16_t>(marks_.size()));
    bool changed = false;
    for (int16_t n = 0; n < rules; ++n) {
        const RuleRecord* record = ruleRecordAt(n);
        const bool disabled = record != nullptr && !record->enabled;
        char& mark = marks_[static_cast<std::size_t>(n)];
        char next = mark;
        // Disabled always wins. Mode 2 stars fired rules only while firing is shown. Modes 1 and 2
        // blank every other mark. Mode 0 blanks only a stale 'X', so a '*' survives mode 0 but not
        // mode 1.
        if (disabled)
            next = 'X';
        else if (mode == 2 && showFiring_ && ruleFired(n))
            next = '*';
        else if (mode >= 1 || mark == 'X')
            next = ' ';
        if (next == mark) continue;
        mark = next;
        table.setCell(0, n, mark);
        changed = true;
    }
    // The column is redrawn only when a mark changed and this display is the one on screen.
    if (changed && onScreen() && table.shown(0)) table.column(0)->redrawLines();
}

bool DisplaySegment::onScreen() const { return screen_.isLatestTurn(layoutTurn_); }

void DisplaySegment::setShowFiring(bool on) {
    if (on == showFiring_) return;
    showFiring_ = on;
    // Another display on the screen keeps its own title.
    if (!onScreen() || !rulesTable_ || !rulesTable_->shown(0)) {
        if (rulesTable_) rulesTable_->setMarkTitle(on);
        return;
    }
    Menu& marks = *rulesTable_->column(0);
    // The title's line sits one line height from the first row. The old title is drawn over in the
    // column's background colour, then the new one is drawn.
    const float y = marks.firstLineY() + marks.lineHeight();
    marks.drawStyledText(marks.textX(), y, marks.title(), marks.background(), marks.direction(), marks.font(),
                         marks.charSize());
    rulesTable_->setMarkTitle(on);
    marks.drawText(marks.textX(), y, marks.title());
}

void DisplaySegment::update(double time) {
    if (!laidOut_ || !rulesTable_) return;
    const DisplayMode mode = shownMode();
    // Footers are not refreshed in plot-only mode, where the table's columns are not drawn.
    if (mode != DisplayMode::DISPLAY_PLOT_ONLY) showValues();
    if (showFiring_) markRules(2);
    if (monitor_layout::showsPlots(mode)) plots_.update(time, screen_.settings().plotDuration);
    if (monitor_layout::showsViews(mode)) {
        for (int16_t o = 0; o < outputCount(); ++o)
            if (outputView(o)) fzout(o)->draw();
    }
}

int16_t DisplaySegment::chooseRule() {
    if (!rulesTable_) return -1;
    // Any row beyond the visible rules, or a cancelled choice, gives -1.
    const MenuChoice choice = rulesTable_->chooseRow(true, true);
    return choice.index >= 0 && choice.index < visibleRuleCount() ? static_cast<int16_t>(choice.index) : -1;
}

bool DisplaySegment::scroll(KeyCode key) {
    if (!rulesTable_) return false;
    ColumnPanel& table = *rulesTable_;
    // Each listed key moves the table and reports it as handled.
    switch (key) {
        case KEY_HOME: table.scrollTop(); return true;
        case KEY_UP: table.scrollUp(1); return true;
        case KEY_PGUP: table.pageUp(); return true;
        case KEY_LEFT: table.scrollLeft(); return true;
        case KEY_RIGHT: table.scrollRight(); return true;
        case KEY_END: table.scrollEnd(); return true;
        case KEY_DOWN: table.scrollDown(1); return true;
        case KEY_PGDN: table.pageDown(); return true;
        default: return false;
    }
}

void DisplaySegment::writeReport(std::FILE* file) const {
    const std::string text = reportText();
    // Written as raw bytes at the file's current position.
    std::fwrite(text.data(), 1, text.size(), file);
}

std::string DisplaySegment::reportText() const {
    std::string text;
    // Every cell is right-aligned in fifteen characters.
    auto column = [&text](const std::string& cell) { text += formatted("%15s", cell.c_str()); };
    for (int16_t i = 0; i < inputCount(); ++i) column(*variableName(0, i));
    for (int16_t o = 0; o < outputCount(); ++o) column(*variableName(1, o));
    // The second row starts on a new line with six blanks: dashes under inputs, and under each
    // output its rule base's gain or a note that it has none.
    text += "\n      ";
    for (int16_t i = 0; i < inputCount(); ++i) column("  -------------");
    for (int16_t o = 0; o < outputCount(); ++o) {
        if (const RuleBase* base = ruleBase(o))
            column(formatted("  -- %7.5f --", static_cast<double>(base->gain())));
        else
            column("  -- no rule --");
    }
    for (int16_t n = 0; n < visibleRuleCount(); ++n) {
        const RuleRecord* record = ruleRecordAt(n);
        // When no table has been built, marks come from the records alone: 'X' for disabled, else
        // blank. A disabled rule 7 starts its row as "X  7".
        const char marked = marks_.empty() ? (record != nullptr && !record->enabled ? 'X' : ' ') : mark(n);
        text += formatted("\n%c%3d", marked, n);
        for (int16_t i = 0; i < inputCount(); ++i) column(cellText(n, {0, i}));
        for (int16_t o = 0; o < outputCount(); ++o) column(cellText(n, {1, o}));
    }
    const std::vector<std::string> symbols = segment_reports::symbolLines(*this);
    // The symbol lines are appended from the third on, each indented by two blanks; the report
    // ends with a blank line.
    for (std::size_t i = 2; i < symbols.size(); ++i) text += "\n  " + symbols[i];
    text += "\n\n";
    return text;
}

}  // namespace tavrel
