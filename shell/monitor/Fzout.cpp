#include "shell/monitor/Fzout.h"

#include <algorithm>
#include <cstdio>

#include "engine/FuzzySet.h"
#include "engine/ScaledValue.h"
#include "shell/monitor/Chart.h"
#include "shell/monitor/DisplaySet.h"
#include "settings/Settings.h"
#include "shell/monitor/MonitorScreen.h"
#include "ui/ColorScheme.h"
#include "ui/Graphics.h"
#include "ui/TextWindow.h"

namespace tavrel {

namespace {

constexpr float MARGIN = 0.5f;  // percent
// The widest text "%.6g" makes of a value.
constexpr const char* WIDEST_VALUE = "-0.00000e-00";

}  // namespace

Fzout::Fzout(ScaledValue* output, std::unique_ptr<Rule> first, MonitorScreen& screen)
    : RuleBase(output, std::move(first)), screen_(screen) {}

Fzout::~Fzout() = default;

void Fzout::setRuleShown(int16_t slot, bool on) {
    if (slot < 0 || slot >= ruleCount()) return;
    bool& shown = ruleShown_[static_cast<std::size_t>(slot)];
    if (shown == on) return;
    shown = on;
    shownCount_ = static_cast<int16_t>(shownCount_ + (on ? 1 : -1));
    layoutChanged_ = true;
}

bool Fzout::ruleShown(int16_t slot) const {
    return slot >= 0 && slot < ruleCount() && ruleShown_[static_cast<std::size_t>(slot)];
}

void Fzout::createWindows() {
    if (outputChart_) return;
    WindowSystem& windows = screen_.windows();
    outputChart_ = std::make_unique<Chart>(windows, ScreenArea{});
    valueText_ = std::make_unique<TextWindow>(windows, ScreenArea{}, true, false);
    shownSet_ = std::make_unique<DisplaySet>(windows);
    combinedSet_ = std::make_unique<DisplaySet>(windows);
    drawRule_ = std::make_unique<DisplayRule>(screen_, *shownSet_);
}

void Fzout::locate(const ScreenArea& area) {
    screen_.diagnostic("Fzout::Locate");
    createWindows();
    area_ = area;
    TextWindow& plot = screen_.plot();
    screen_.applyTextStyle();
    const float lineHeight = plot.textHeightWorld("M") * 1.5f;
    const float labelWidth = plot.textWidthWorld("0.5") * 1.05f;

    screen_.diagnostic("Prepare draw");
    const float split = area.left + (area.right - area.left) * RULES_WIDTH;
    screen_.diagnostic("Prepare rule pos");
    const float rowHeight = shownCount_ > 0 ? (area.top - area.bottom) / static_cast<float>(shownCount_) : 0.0f;
    int16_t k = 0;
    for (int16_t i = 0; i < ruleCount(); ++i) {
        if (!ruleShown_[static_cast<std::size_t>(i)]) continue;
        const float top = area.top - rowHeight * static_cast<float>(k);
        rowAreas_[static_cast<std::size_t>(k++)] = ScreenArea{area.left, top - rowHeight, split, top};
    }

    screen_.diagnostic("Prepare rule");
    // The right part: "COMBINED" and "RESULT" over the combined panel, the output
    // chart with the value marker under it, "OUTPUT: " and the value at the bottom.
    const float right = area.right - MARGIN;
    const float left = split + labelWidth + MARGIN;
    const float textBottom = area.bottom + MARGIN;
    // The value goes after "OUTPUT: " when the widest value fits there,
    // else on a line of its own below it.
    const float outputLabelWidth = plot.textWidthWorld("OUTPUT: ");
    const bool valueBelow = right - (split + MARGIN) < outputLabelWidth + plot.textWidthWorld(WIDEST_VALUE);
    outputLabelY_ = textBottom + (valueBelow ? lineHeight : 0.0f);
    const float outputBottom = outputLabelY_ + lineHeight * 2.0f;
    const float height = std::max(0.0f, area.top - lineHeight * 2.5f - outputBottom);
    const float combinedBottom = outputBottom + height * 0.35f + lineHeight;
    screen_.diagnostic("St_combined");
    combinedPanel_ = ScreenArea{left, combinedBottom, right, std::max(combinedBottom, area.top - lineHeight * 2.5f)};
    screen_.diagnostic("st_output");
    outputPanel_ = ScreenArea{left, outputBottom, right, std::max(outputBottom, combinedBottom - lineHeight * 1.2f)};
    const float valueLeft = split + MARGIN + (valueBelow ? 0.0f : outputLabelWidth);
    valueText_->place(ScreenArea{valueLeft, textBottom, right, textBottom + lineHeight}, true);
    outputChart_->place(outputPanel_, true);
    outputChart_->setRange(output()->minimum(), output()->maximum(), 0.0f, 1.0f);
    combinedSet_->place(combinedPanel_, true);
    combinedGrid_.forget();  // the grid labels come with the next drawing
    outputGrid_.forget();
    located_ = true;
    layoutChanged_ = true;
}

void Fzout::draw() {
    if (!located_) return;
    resultsDrawn_ = 0;
    const bool relaid = layoutChanged_;
    if (relaid) {
        TextWindow& plot = screen_.plot();
        screen_.applyTextStyle();
        plot.activate();
        const float lineHeight = plot.textHeightWorld("M") * 1.5f;
        const float split = area_.left + (area_.right - area_.left) * RULES_WIDTH;
        plot.drawText(combinedPanel_.left, combinedPanel_.top + lineHeight * 1.2f, "COMBINED");
        plot.drawText(combinedPanel_.left, combinedPanel_.top + lineHeight * 0.3f, "RESULT");
        plot.drawText(split + MARGIN, outputLabelY_ + lineHeight * 0.2f, "OUTPUT: ");
    }
    int16_t k = 0;
    for (int16_t i = 0; i < ruleCount(); ++i) {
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

// Every rule's THEN set cut at its strength; drawn again only when a
// strength changed.
void Fzout::drawCombined() {
    bool changed = layoutChanged_;
    for (int16_t i = 0; i < ruleCount(); ++i) {
        const uint16_t strength = rule(i)->strength();
        changed = changed || combinedStrengths_[static_cast<std::size_t>(i)] != strength;
        combinedStrengths_[static_cast<std::size_t>(i)] = strength;
    }
    if (!changed) return;
    const ColorScheme& colors = screen_.colors();
    bool first = true;  // clears the panel
    for (int16_t i = 0; i < ruleCount(); ++i) {
        const FuzzySet* consequent = rule(i)->consequent();
        if (consequent == nullptr) continue;
        combinedSet_->show(*consequent);
        combinedSet_->setColors(colors.variableColors[static_cast<std::size_t>(i) % colors.variableColors.size()],
                                colors.displayColors[4]);
        if (first) combinedSet_->place(combinedPanel_, layoutChanged_);
        combinedSet_->drawAtLevel(rule(i)->strength(), first, false, &combinedGrid_);
        first = false;
    }
}

void Fzout::drawOutput() {
    const ScaledValue& out = *output();
    if (!out.changed() && !layoutChanged_) return;
    const ColorScheme& colors = screen_.colors();
    Chart& chart = *outputChart_;
    if (layoutChanged_) {
        outputStep_ = (out.maximum() - out.minimum()) / 2.0f;
        chart.setGridColor(colors.displayColors[2]);
    }
    const SavedPanel::Key key = SavedPanel::keyOf(chart);
    if (!outputGrid_.restore(chart, key)) {
        chart.clear(false);
        chart.grid(outputStep_, 0.5f, layoutChanged_, false);
        outputGrid_.save(chart, key);
    }
    const float value = out.decode(out.current());
    chart.setPen(colors.displayColors[4], LINE_SOLID, THICKNESS_THICK);
    chart.line(value, 0.0f, value, 1.0f);

    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    valueText_->clear(false);
    valueText_->setTextStyle(colors.displayColors[5], TEXT_HORIZONTAL, screen_.settings().textFont,
                             screen_.settings().fontSize);
    valueText_->drawText(0, 10, text);
}

}  // namespace tavrel
