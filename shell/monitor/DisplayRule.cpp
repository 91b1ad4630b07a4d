/*
 * Lays out one rule's row in percent-of-screen units and draws its panels through one shared
 * DisplaySet. roomNow measures text and labels in pixels and converts them to percent with the
 * plot's scale. arrange turns a frame, a slot count and that Room into panel rectangles without
 * drawing, and legible checks them. layout combines these, draws the frame and titles and sets
 * mustDraw. draw then paints the IF panels each time and the THEN and result panels only after a
 * layout or a change of strength.
 */
#include "shell/monitor/DisplayRule.h"

#include <algorithm>

#include "engine/FuzzySet.h"
#include "shell/monitor/Chart.h"
#include "shell/monitor/DisplaySet.h"
#include "shell/monitor/MonitorScreen.h"
#include "ui/raster/ColorScheme.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/TextWindow.h"

namespace tavrel {

namespace {

constexpr float GAP = 0.4f;  // percent between a panel and its neighbours

ScreenArea inset(float left, float bottom, float right, float top) {
    // Shrinks the area by GAP on each side but keeps it ordered. With left 10 and right 10.5, both
    // edges become 10.4, giving a zero-width panel instead of an inverted one.
    return ScreenArea{left + GAP, bottom, std::max(left + GAP, right - GAP), std::max(bottom, top)};
}

}  // namespace

DisplayRule::DisplayRule(MonitorScreen& screen, DisplaySet& set) : screen_(screen), set_(set) {}

DisplayRule::Room DisplayRule::roomNow(MonitorScreen& screen, DisplaySet& set) {
    TextWindow& plot = screen.plot();
    // The monitor's text style must be set before the plot measures text, or title sizes would
    // follow whatever style came last.
    screen.applyTextStyle();
    Chart& chart = set.chart();
    const float label = static_cast<float>(chart.labelHeight());
    const auto yLabels = [&](std::string_view widest) {
        // The widest label plus its gap and one pixel, converted from pixels to percent.
        return static_cast<float>(chart.labelWidth(widest) + Chart::LABEL_GAP + 1) / plot.scaleX();
    };
    Room room{};
    room.labelWidth = 1.05f * plot.textWidthWorld("0.5");
    room.titleDrop = plot.textHeightWorld("M") * 1.15f;
    // The title line leaves half a label plus two pixels, so a y label centred on a panel's top
    // stays clear of the title text.
    room.title = room.titleDrop + (label / 2 + 2) / plot.scaleY();
    // drawLabels puts the x label baseline a text height plus two pixels below the panel; one more
    // pixel gives the reserved height.
    room.xLabels = (label + 3) / plot.scaleY();
    room.halfLabel = (label / 2 + 1) / plot.scaleY();
    room.yLabels = yLabels("0.5");
    room.yEnds = yLabels("1");
    room.labelHeight = label / plot.scaleY();
    room.panelWidth = 2 * label / plot.scaleX();
    room.scaleX = plot.scaleX();
    room.scaleY = plot.scaleY();
    return room;
}

RuleRow DisplayRule::arrange(const ScreenArea& frame, int slots, const Room& room) {
    RuleRow row;
    row.frame = frame;
    // Clamping keeps every slot index inside termPanels and termPictures.
    row.slots = static_cast<int16_t>(std::clamp(slots, 0, Rule::MAX_TERMS));
    row.labelRight = frame.left + room.labelWidth;
    // The width right of the label column splits into three columns and never goes negative.
    const float column = std::max(0.0f, (frame.right - row.labelRight) / 3.0f);
    const float termsRight = row.labelRight + column;
    const float thenRight = termsRight + column;
    // x labels below a panel where the plot keeps its least height.
    const auto below = [&](float height) {
        // When title, x labels and a label-high plot don't all fit in the height, only half a
        // label is kept below.
        return height - room.title - room.xLabels >= room.labelHeight ? room.xLabels : room.halfLabel;
    };
    if (row.slots > 0) {
        const float slotHeight = (frame.top - frame.bottom) / static_cast<float>(row.slots);
        const float labels = below(slotHeight);
        for (int s = 0; s < row.slots; ++s) {
            const float top = frame.top - slotHeight * static_cast<float>(s);
            // Slot s counts down from the frame's top; each panel sits between its x labels and
            // its title line.
            row.termPanels[static_cast<std::size_t>(s)] =
                inset(row.labelRight, top - slotHeight + labels, termsRight, top - room.title);
        }
        // IF panels put their y labels in the label column, so their left room is that column plus
        // a gap.
        row.termLabels = room.labels(room.labelWidth + GAP, labels);
    }
    const float labels = below(frame.top - frame.bottom);
    const float panelHeight = frame.top - frame.bottom - room.title - labels;
    // y labels 0, 0.5 and 1 where they leave the panel twice their width,
    // else 0 and 1 where they leave a plot, else none.
    float yLabels = 0;
    // Three labels need the half panel to hold a label plus one pixel, and the panel must keep
    // twice their width, so the column must be three label widths.
    if (panelHeight / 2 >= room.labelHeight + 1 / room.scaleY && column >= 3 * room.yLabels)
        yLabels = room.yLabels;
    else if (column - room.yEnds - 2 * GAP >= room.panelWidth)
        yLabels = room.yEnds;
    const float panelBottom = frame.bottom + labels;
    const float panelTop = frame.top - room.title;
    // The THEN and result panels shift right by their y labels' width and keep the full frame
    // height below the title.
    row.thenPanel = inset(termsRight + yLabels, panelBottom, thenRight, panelTop);
    row.resultPanel = inset(thenRight + yLabels, panelBottom, frame.right, panelTop);
    row.sideLabels = room.labels(yLabels + GAP, labels);
    return row;
}

bool DisplayRule::legible(const RuleRow& row, const Room& room) {
    const auto plot = [&](const ScreenArea& panel) {
        return panel.top - panel.bottom >= room.labelHeight && panel.right - panel.left >= room.panelWidth;
    };
    for (int s = 0; s < row.slots; ++s)
        if (!plot(row.termPanels[static_cast<std::size_t>(s)])) return false;
    return plot(row.thenPanel) && plot(row.resultPanel);
}

void DisplayRule::layout(const Rule& rule, const ScreenArea& frame, RuleRow& row) {
    TextWindow& plot = screen_.plot();
    const Room room = roomNow(screen_, set_);
    row = arrange(frame, rule.termCount(), room);  // saved IF panels forgotten

    const ColorScheme& colors = screen_.colors();
    plot.activate();
    Graphics& g = screen_.graphics();
    g.setLineStyle(LINE_SOLID, THICKNESS_NORMAL, 0xFFFF);
    g.setDrawColor(colors.displayColors[0]);
    g.drawRectangle(plot.toPixelX(frame.left), plot.toPixelY(frame.bottom), plot.toPixelX(frame.right),
                    plot.toPixelY(frame.top), false);
    // Each title on the line above its panel.
    const float textDrop = room.titleDrop;
    plot.drawText(frame.left + GAP, frame.top - textDrop, "IF");
    for (int s = 1; s < row.slots; ++s) {
        const Connective c = rule.connective(s);
        // Slot 0 always shows "IF"; a later slot gets "AND" or "OR" only for those connectives, on
        // that slot's title line.
        if (c != Connective::AND && c != Connective::OR) continue;
        plot.drawText(frame.left + GAP / 2, row.termPanels[static_cast<std::size_t>(s)].top + room.title - textDrop,
                      c == Connective::AND ? "AND" : "OR");
    }
    // "THEN" and "RESULT" over their columns, above the panels' y labels.
    const float column = (frame.right - row.labelRight) / 3.0f;
    const float thenLeft = row.labelRight + column + GAP;
    plot.drawText(thenLeft, frame.top - textDrop, "THEN");
    // "RESULT" moved left to stay inside the frame when its column is
    // narrower; cut only when it would then reach "THEN".
    const float space = plot.textWidthWorld(" ");
    const float insideRight = frame.right - space / 2 - plot.textWidthWorld("RESULT");
    // "RESULT" starts at its column but moves left to stay inside the frame, though never closer
    // than a space after "THEN".
    const float resultLeft =
        std::max(thenLeft + plot.textWidthWorld("THEN") + space, std::min(thenLeft + column, insideRight));
    // The pixels left from "RESULT" to the frame's right edge, so fittingText cuts it only when
    // that span is too narrow.
    const int pixels = plot.toPixelX(frame.right) - plot.toPixelX(resultLeft) - 1;
    plot.drawText(resultLeft, frame.top - textDrop, plot.fittingText("RESULT", pixels));
    row.mustDraw = true;
}

bool DisplayRule::draw(const Rule& rule, RuleRow& row) {
    const ColorScheme& colors = screen_.colors();
    for (int s = 0; s < row.slots; ++s) {
        const FuzzySet* term = rule.term(s);
        // A slot without a term leaves its panel unpainted.
        if (term == nullptr) continue;
        set_.show(*term);
        set_.setColors(colors.displayColors[3], colors.displayColors[4]);
        set_.place(row.termPanels[static_cast<std::size_t>(s)], row.mustDraw, row.termLabels);
        set_.drawAntecedent(&row.termPictures[static_cast<std::size_t>(s)]);
    }
    const float strength = static_cast<float>(rule.strength());
    // The strength is compared exactly, so only a value that changed, or a new layout, repaints
    // THEN and RESULT.
    if (!row.mustDraw && strength == row.lastStrength) return false;
    const FuzzySet* consequent = rule.consequent();
    // With no consequent, mustDraw stays set, so the next draw tries the full repaint again.
    if (consequent == nullptr) return false;
    set_.show(*consequent);
    set_.setColors(colors.displayColors[3], colors.displayColors[4]);
    set_.place(row.thenPanel, row.mustDraw, row.sideLabels);
    set_.drawAtLevel(rule.strength(), true, false);
    set_.place(row.resultPanel, row.mustDraw, row.sideLabels);
    // The result panel shows the rule's strength as its degree.
    set_.setDegree(rule.strength());
    set_.drawResult();
    row.lastStrength = strength;
    row.mustDraw = false;
    return true;
}

}  // namespace tavrel
