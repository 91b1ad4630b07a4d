#include "shell/monitor/DisplayRule.h"

#include <algorithm>

#include "engine/FuzzySet.h"
#include "shell/monitor/Chart.h"
#include "shell/monitor/DisplaySet.h"
#include "shell/monitor/MonitorScreen.h"
#include "ui/ColorScheme.h"
#include "ui/Graphics.h"
#include "ui/TextWindow.h"

namespace tavrel {

namespace {

constexpr float GAP = 0.4f;  // percent between a panel and its neighbours

ScreenArea inset(float left, float bottom, float right, float top) {
    return ScreenArea{left + GAP, bottom, std::max(left + GAP, right - GAP), std::max(bottom, top)};
}

}  // namespace

DisplayRule::DisplayRule(MonitorScreen& screen, DisplaySet& set) : screen_(screen), set_(set) {}

DisplayRule::Room DisplayRule::roomNow(MonitorScreen& screen, DisplaySet& set) {
    TextWindow& plot = screen.plot();
    screen.applyTextStyle();
    Chart& chart = set.chart();
    const float labelLine = static_cast<float>(chart.labelHeight() + 3) / plot.scaleY();
    const float yLabels = static_cast<float>(chart.yLabelWidth() + 3) / plot.scaleX();
    // A title line keeps clear of the half of the top y label that stands
    // above its panel.
    return Room{std::max(1.05f * plot.textWidthWorld("0.5"), yLabels), plot.textHeightWorld("M") * 1.3f + labelLine / 2,
                labelLine, yLabels, static_cast<float>(2 * chart.labelHeight() + 2) / plot.scaleY()};
}

RuleRow DisplayRule::arrange(const ScreenArea& frame, int slots, const Room& room) {
    RuleRow row;
    row.frame = frame;
    row.slots = static_cast<int16_t>(std::clamp(slots, 0, Rule::MAX_TERMS));
    row.labelRight = frame.left + room.labelWidth;
    const float column = std::max(0.0f, (frame.right - row.labelRight) / 3.0f);
    const float termsRight = row.labelRight + column;
    const float thenRight = termsRight + column;
    if (row.slots > 0) {
        const float slotHeight = (frame.top - frame.bottom) / static_cast<float>(row.slots);
        for (int s = 0; s < row.slots; ++s) {
            const float top = frame.top - slotHeight * static_cast<float>(s);
            row.termPanels[static_cast<std::size_t>(s)] =
                inset(row.labelRight, top - slotHeight + room.xLabels, termsRight, top - room.title);
        }
    }
    const float panelBottom = frame.bottom + room.xLabels;
    const float panelTop = frame.top - room.title;
    row.thenPanel = inset(termsRight + room.yLabels, panelBottom, thenRight, panelTop);
    row.resultPanel = inset(thenRight + room.yLabels, panelBottom, frame.right, panelTop);
    return row;
}

float DisplayRule::minimumHeight(int slots, const Room& room) {
    return static_cast<float>(std::max(slots, 1)) * (room.title + room.panel + room.xLabels + GAP);
}

bool DisplayRule::labelsFit(const Rule& rule, const RuleRow& row) {
    const auto fits = [this](const FuzzySet* set, const ScreenArea& panel) {
        if (set == nullptr) return true;
        set_.show(*set);
        set_.place(panel, false);
        return set_.labelsFit();
    };
    for (int s = 0; s < row.slots; ++s)
        if (!fits(rule.term(s), row.termPanels[static_cast<std::size_t>(s)])) return false;
    return fits(rule.consequent(), row.thenPanel) && fits(rule.consequent(), row.resultPanel);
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
    const float textDrop = plot.textHeightWorld("M") * 1.15f;
    plot.drawText(frame.left + GAP, frame.top - textDrop, "IF");
    for (int s = 1; s < row.slots; ++s) {
        const Connective c = rule.connective(s);
        if (c != Connective::AND && c != Connective::OR) continue;
        plot.drawText(frame.left + GAP / 2, row.termPanels[static_cast<std::size_t>(s)].top + room.title - textDrop,
                      c == Connective::AND ? "AND" : "OR");
    }
    plot.drawText(row.thenPanel.left, frame.top - textDrop, "THEN");
    // "RESULT" over its panel, moved left to stay inside the frame when the
    // panel is narrower; cut only when it would then reach "THEN".
    const float space = plot.textWidthWorld(" ");
    const float insideRight = frame.right - space / 2 - plot.textWidthWorld("RESULT");
    const float resultLeft =
        std::max(row.thenPanel.left + plot.textWidthWorld("THEN") + space, std::min(row.resultPanel.left, insideRight));
    const int pixels = plot.toPixelX(frame.right) - plot.toPixelX(resultLeft) - 1;
    plot.drawText(resultLeft, frame.top - textDrop, plot.fittingText("RESULT", pixels));
    row.mustDraw = true;
}

bool DisplayRule::draw(const Rule& rule, RuleRow& row) {
    const ColorScheme& colors = screen_.colors();
    for (int s = 0; s < row.slots; ++s) {
        const FuzzySet* term = rule.term(s);
        if (term == nullptr) continue;
        set_.show(*term);
        set_.setColors(colors.displayColors[3], colors.displayColors[4]);
        set_.place(row.termPanels[static_cast<std::size_t>(s)], row.mustDraw);
        set_.drawAntecedent(&row.termPictures[static_cast<std::size_t>(s)]);
    }
    const float strength = static_cast<float>(rule.strength());
    if (!row.mustDraw && strength == row.lastStrength) return false;
    const FuzzySet* consequent = rule.consequent();
    if (consequent == nullptr) return false;
    set_.show(*consequent);
    set_.setColors(colors.displayColors[3], colors.displayColors[4]);
    set_.place(row.thenPanel, row.mustDraw);
    set_.drawAtLevel(rule.strength(), true, false);
    set_.place(row.resultPanel, row.mustDraw);
    set_.setDegree(rule.strength());
    set_.drawResult();
    row.lastStrength = strength;
    row.mustDraw = false;
    return true;
}

}  // namespace tavrel
