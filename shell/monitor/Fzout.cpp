/*
 * Shows an output's rule base on the monitor screen. locate computes a Layout through arrange. It
 * then fits as many shown rule rows as rowsFitting allows, and places the output chart, combined
 * panel, two marker bands and value text. draw lays rows out again only after a layout change,
 * then draws titles and grid, each shown row, the combined panel and the value marker.
 * layoutChanged_ ties these steps together: setRuleShown and locate set it, draw clears it at its
 * end, and while it is set drawCombined and drawOutput redraw regardless of changes. The windows
 * are created once, by the first fits or locate.
 */
#include "shell/monitor/Fzout.h"

#include <algorithm>
#include <cstdio>

#include "engine/FuzzySet.h"
#include "engine/ScaledValue.h"
#include "settings/Settings.h"
#include "shell/monitor/Chart.h"
#include "shell/monitor/DisplaySet.h"
#include "shell/monitor/Formatted.h"
#include "shell/monitor/MonitorScreen.h"
#include "ui/raster/ColorScheme.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/TextWindow.h"

namespace tavrel {

namespace {

// Gap between parts in screen percent: the chart's right edge, the right part's left edge, and the
// value line above the chart's bottom.
constexpr float MARGIN = 0.5f;  // percent
// The widest text "%.6g" makes of a value.
constexpr const char* WIDEST_VALUE = "-0.00000e-00";

}  // namespace

Fzout::Fzout(ScaledValue* output, std::unique_ptr<Rule> first, MonitorScreen& screen)
    : RuleBase(output, std::move(first)), screen_(screen) {}

Fzout::~Fzout() = default;

void Fzout::setRuleShown(int16_t slot, bool on) {
    // Out-of-range slots are ignored. Returning on an unchanged state keeps shownCount_ equal to
    // the number of shown slots.
    if (slot < 0 || slot >= ruleCount()) return;
    bool& shown = ruleShown_[static_cast<std::size_t>(slot)];
    if (shown == on) return;
    shown = on;
    // rowCount_ and the row areas change only in locate, so a new shown count reaches the rows
    // only after the next locate.
    shownCount_ = static_cast<int16_t>(shownCount_ + (on ? 1 : -1));
    layoutChanged_ = true;
}

bool Fzout::ruleShown(int16_t slot) const {
    return slot >= 0 && slot < ruleCount() && ruleShown_[static_cast<std::size_t>(slot)];
}

void Fzout::createWindows() {
    // Only the first call creates the windows, and the output chart marks that they exist. Their
    // areas start empty and locate sets them.
    if (outputChart_) return;
    WindowSystem& windows = screen_.windows();
    outputChart_ = std::make_unique<Chart>(windows, ScreenArea{});
    valueText_ = std::make_unique<TextWindow>(windows, ScreenArea{}, true, false);
    shownSet_ = std::make_unique<DisplaySet>(windows);
    combinedSet_ = std::make_unique<DisplaySet>(windows);
    drawRule_ = std::make_unique<DisplayRule>(screen_, *shownSet_);
    for (MarkerBand& band : bands_) band.chart = std::make_unique<Chart>(windows, ScreenArea{});
}

// The output chart takes the area less its labels; the rows the area's left part.
// The right part from the top: "COMBINED" and "RESULT", the combined panel
// with its labels, the band the value is marked in, "OUTPUT: " and the value
// (on a line of its own when the widest value does not fit after the label).
Fzout::Layout Fzout::arrange(const ScreenArea& area) {
    TextWindow& plot = screen_.plot();
    const DisplayRule::Room room = DisplayRule::roomNow(screen_, *shownSet_);
    Layout l;
    l.room = room;
    // One text line is one and a half times the world height of "M".
    l.lineHeight = plot.textHeightWorld("M") * 1.5f;
    l.chart = ScreenArea{area.left + room.yLabels, area.bottom + room.xLabels, area.right - MARGIN,
                         area.top - room.halfLabel};
    // Example: an area from 0 to 100 gives a split at 60, and the right part starts at 60.5.
    l.split = area.left + (area.right - area.left) * RULES_WIDTH;
    const float rightLeft = l.split + MARGIN;
    const float outputLabelWidth = plot.textWidthWorld("OUTPUT: ");
    // The value goes on its own line when the label plus the widest value would not fit between
    // the right part's left edge and the chart's right. In that case the label moves up one line
    // and the value starts at the right part's left edge.
    const bool valueBelow = l.chart.right - rightLeft < outputLabelWidth + plot.textWidthWorld(WIDEST_VALUE);
    l.outputLabelY = l.chart.bottom + MARGIN + (valueBelow ? l.lineHeight : 0.0f);
    l.valueLeft = rightLeft + (valueBelow ? 0.0f : outputLabelWidth);
    const float valueTop = l.outputLabelY + l.lineHeight;
    // The two and a half lines above the panel hold the COMBINED and RESULT titles that drawTitles
    // places there.
    const float combinedTop = l.chart.top - l.lineHeight * 2.5f;
    const float height = combinedTop - room.xLabels - valueTop;
    // The panel takes 65% of the height between the value line and the titles, less its x labels.
    // Example: combinedTop 80, xLabels 5 and valueTop 15 give a height of 60 and a bottom of 41.
    // The value band then runs from 15 to 36.
    const float combinedBottom = combinedTop - height * 0.65f;
    l.combined = ScreenArea{rightLeft + room.yLabels, combinedBottom, l.chart.right, combinedTop};
    l.combinedLabels = room.labels(room.yLabels, room.xLabels);
    l.valueBand = ScreenArea{rightLeft, valueTop, l.chart.right, combinedBottom - room.xLabels};
    return l;
}

bool Fzout::fits(const ScreenArea& area) {
    // arrange reads shownSet_, so the windows must exist first.
    createWindows();
    // The layout is computed only to test it; layout_ is left as it was.
    const Layout l = arrange(area);
    const ScreenArea& c = l.combined;
    return l.valueBand.top > l.valueBand.bottom && c.top - c.bottom >= l.room.labelHeight &&
           c.right - c.left >= l.room.panelWidth;
}

int16_t Fzout::rowsFitting(const ScreenArea& rows) {
    // Tries k from shownCount_ downward, sharing the height equally among k rows. k is taken when
    // the first k shown rules all have legible rows. The result is 0 when not even one row is
    // legible.
    for (int16_t k = shownCount_; k > 0; --k) {
        const float rowHeight = (rows.top - rows.bottom) / static_cast<float>(k);
        int16_t legible = 0;
        for (int16_t i = 0; i < ruleCount() && legible < k; ++i) {
            if (!ruleShown_[static_cast<std::size_t>(i)]) continue;
            // All rows have the same height, so arranging each at the top row's place tests only
            // its term count. This reads layout_.room, so locate must have stored the layout
            // already.
            const RuleRow row = DisplayRule::arrange(ScreenArea{rows.left, rows.top - rowHeight, rows.right, rows.top},
                                                     rule(i)->termCount(), layout_.room);
            // One illegible row stops the count, so k is reached only if every one of the first k
            // shown rows is legible.
            if (!DisplayRule::legible(row, layout_.room)) break;
            ++legible;
        }
        if (legible == k) return k;
    }
    return 0;
}

void Fzout::placeBand(MarkerBand& band, const ScreenArea& part) {
    // The saved background is dropped on every placement, so drawTitles must save it again before
    // drawOutput can restore it.
    band.used = part.right > part.left && part.top > part.bottom;
    band.background.forget();
    if (!band.used) return;
    const ScreenArea& whole = layout_.chart;
    const float minimum = output()->minimum(), range = output()->maximum() - minimum;
    // xAt maps a screen x onto the output's scale and yAt maps a screen y onto 0..1, so the band's
    // world matches the output chart's world there. Example: chart 10..90, output 0..200 and a
    // part left of 50 give 100.
    const auto xAt = [&](float x) { return minimum + range * (x - whole.left) / (whole.right - whole.left); };
    const auto yAt = [&](float y) { return (y - whole.bottom) / (whole.top - whole.bottom); };
    band.chart->place(part, true);
    band.chart->setRange(xAt(part.left), xAt(part.right), yAt(part.bottom), yAt(part.top));
}

void Fzout::locate(const ScreenArea& area) {
    screen_.diagnostic("Fzout::Locate");
    createWindows();
    area_ = area;
    screen_.diagnostic("Prepare draw");
    // layout_ must be set before rowsFitting runs, because rowsFitting reads layout_.room.
    layout_ = arrange(area);
    const Layout& l = layout_;

    screen_.diagnostic("Prepare rule pos");
    // The rows take the output chart's y labels' room: they would hide them.
    ScreenArea rows{area.left, l.chart.bottom, l.split, l.chart.top};
    rowCount_ = rowsFitting(rows);
    // When not all shown rules fit, one line at the bottom is given to the note and the count is
    // done again. The shorter rows may fit fewer rules.
    if (rowCount_ < shownCount_) {
        rows.bottom += l.lineHeight;  // for the line that says how many are shown
        rowCount_ = rowsFitting(rows);
    }
    const float rowHeight = rowCount_ > 0 ? (rows.top - rows.bottom) / static_cast<float>(rowCount_) : 0.0f;
    // Row k is cut from the top down, one equal share each.
    for (int16_t k = 0; k < rowCount_; ++k) {
        const float top = rows.top - rowHeight * static_cast<float>(k);
        rowAreas_[static_cast<std::size_t>(k)] = ScreenArea{rows.left, top - rowHeight, rows.right, top};
    }

    screen_.diagnostic("Prepare rule");
    screen_.diagnostic("St_combined");
    combinedSet_->place(l.combined, true, l.combinedLabels);
    combinedGrid_.forget();  // the grid labels come with the next drawing
    screen_.diagnostic("st_output");
    outputChart_->place(l.chart, true);
    outputChart_->setRange(output()->minimum(), output()->maximum(), 0.0f, 1.0f);
    // When there are rows, they cover the chart's y labels, so no room is kept for those labels.
    outputChart_->setLabelRoom(l.room.labels(rowCount_ > 0 ? 0.0f : l.room.yLabels, l.room.xLabels));
    placeBand(bands_[0], l.valueBand);
    // With rows present, this band's right edge equals its left edge, so placeBand marks it
    // unused. Without rows, the band covers the rows' area.
    const float rowsRight = rowCount_ > 0 ? l.chart.left : l.split;  // no band where rows are
    placeBand(bands_[1], ScreenArea{l.chart.left, rows.bottom, rowsRight, l.chart.top});
    valueText_->place(ScreenArea{l.valueLeft, l.chart.bottom + MARGIN, l.chart.right,
                                 l.chart.bottom + MARGIN + l.lineHeight},
                      true);
    located_ = true;
    // The next draw redoes the titles, the row layouts, the combined panel and the value.
    layoutChanged_ = true;
}

void Fzout::draw() {
    if (!located_) return;
    resultsDrawn_ = 0;
    // The flag is read once at the start because drawCombined and drawOutput also read
    // layoutChanged_, and it is cleared only at the end.
    const bool relaid = layoutChanged_;
    if (relaid) drawTitles();
    int16_t k = 0;
    // k counts the shown rules drawn so far. rows_ is indexed by rule slot, but rowAreas_ is
    // indexed by shown position.
    for (int16_t i = 0; i < ruleCount() && k < rowCount_; ++i) {
        if (!ruleShown_[static_cast<std::size_t>(i)]) continue;
        RuleRow& row = rows_[static_cast<std::size_t>(i)];
        if (relaid) drawRule_->layout(*rule(i), rowAreas_[static_cast<std::size_t>(k)], row);
        ++k;
        if (drawRule_->draw(*rule(i), row)) ++resultsDrawn_;
    }
    drawCombined();
    drawOutput();
    layoutChanged_ = false;
}

// After a layout: the output chart's grid and labels behind everything,
// the titles of the right part, and how many rules are shown when not all.
void Fzout::drawTitles() {
    const ScaledValue& out = *output();
    const ColorScheme& colors = screen_.colors();
    Chart& chart = *outputChart_;
    // Half the output's range per grid step in x, and 0.5 in y. Example: an output from 0 to 10
    // gives a step of 5.
    const float outputStep = (out.maximum() - out.minimum()) / 2.0f;
    chart.setGridColor(colors.displayColors[2]);
    chart.clear(false);
    chart.grid(outputStep, 0.5f, true);
    // Each used band saves the bare grid under it, keyed by its place, so drawOutput can put the
    // grid back before drawing the marker.
    for (MarkerBand& band : bands_)
        if (band.used) band.background.save(*band.chart, SavedPanel::keyOf(*band.chart));

    TextWindow& plot = screen_.plot();
    screen_.applyTextStyle();
    plot.activate();
    const Layout& l = layout_;
    // The titles from the right part's left edge, above the panel's top y label.
    const float titleLeft = l.split + MARGIN;
    const float resultBottom = l.combined.top + l.room.halfLabel + l.lineHeight * 0.1f;
    // The titles are cut to the pixel width from the right part's left edge to the chart's right.
    const int titleWidth = plot.toPixelX(l.chart.right) - plot.toPixelX(titleLeft);
    plot.drawText(titleLeft, resultBottom + l.lineHeight * 0.9f, plot.fittingText("COMBINED", titleWidth));
    plot.drawText(titleLeft, resultBottom, plot.fittingText("RESULT", titleWidth));
    plot.drawText(l.split + MARGIN, l.outputLabelY + l.lineHeight * 0.2f, "OUTPUT: ");
    if (rowCount_ < shownCount_) {
        // Ending a space short of the value side.
        const float left = (rowCount_ > 0 ? area_.left : l.chart.left) + MARGIN;  // clear of the chart's y labels
        // The width ends one space short of the split.
        const int pixels = plot.toPixelX(l.split - plot.textWidthWorld(" ")) - plot.toPixelX(left);
        plot.drawText(left, l.chart.bottom + l.lineHeight * 0.2f, shownNote(plot, rowCount_, shownCount_, "rules", pixels));
    }
}

// Every rule's THEN set cut at its strength; drawn again only when a
// strength changed.
void Fzout::drawCombined() {
    // Every strength is stored, even after a change has been found, so the next comparison starts
    // from current values.
    bool changed = layoutChanged_;
    for (int16_t i = 0; i < ruleCount(); ++i) {
        const uint16_t strength = rule(i)->strength();
        changed = changed || combinedStrengths_[static_cast<std::size_t>(i)] != strength;
        combinedStrengths_[static_cast<std::size_t>(i)] = strength;
    }
    if (!changed) return;
    const ColorScheme& colors = screen_.colors();
    // Only the first drawn rule clears and places the panel; later rules draw over it.
    bool first = true;  // clears the panel
    for (int16_t i = 0; i < ruleCount(); ++i) {
        const FuzzySet* consequent = rule(i)->consequent();
        // A rule without a THEN set is skipped and leaves first unchanged.
        if (consequent == nullptr) continue;
        combinedSet_->show(*consequent);
        // Colours cycle by rule slot modulo the size of the scheme's variable colours.
        combinedSet_->setColors(colors.variableColors[static_cast<std::size_t>(i) % colors.variableColors.size()],
                                colors.displayColors[4]);
        if (first) combinedSet_->place(layout_.combined, layoutChanged_, layout_.combinedLabels);
        combinedSet_->drawAtLevel(rule(i)->strength(), first, false, &combinedGrid_);
        first = false;
    }
}

// The value marker on the output chart, where the chart shows.
void Fzout::drawOutput() {
    const ScaledValue& out = *output();
    // Nothing is redrawn unless the output changed or a layout happened.
    if (!out.changed() && !layoutChanged_) return;
    const ColorScheme& colors = screen_.colors();
    const float value = out.decode(out.current());
    for (MarkerBand& band : bands_) {
        if (!band.used) continue;
        Chart& chart = *band.chart;
        // Restoring puts back the grid saved in drawTitles; restore pastes nothing when the band's
        // key no longer matches.
        band.background.restore(chart, SavedPanel::keyOf(chart));
        chart.setPen(colors.displayColors[4], LINE_SOLID, THICKNESS_THICK);
        // A vertical line at the value across the band's full height.
        chart.line(value, chart.worldBottom(), value, chart.worldTop());
    }

    char text[32];
    // Printed with "%.6g", the same format WIDEST_VALUE was measured for in arrange.
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    valueText_->clear(false);
    valueText_->setTextStyle(colors.displayColors[5], TEXT_HORIZONTAL, screen_.settings().textFont,
                             screen_.settings().fontSize);
    valueText_->drawText(0, 10, text);
}

}  // namespace tavrel
