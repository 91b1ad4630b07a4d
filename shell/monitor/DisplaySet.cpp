/*
 * Draws one fuzzy set at a time as a trapezoid on its own Chart. show() copies the set's corner
 * codes, truth, degree and variable, and marks the picture stale when the shape changed. place()
 * puts the chart on a panel and sets its ranges from the copied variable, so it needs show()
 * first. The draw methods clear, grid and stroke the trapezoid, and may restore a saved panel
 * image keyed by the chart's place and what it shows. drawn_ and lastDrawnDegree_ let drawAtLevel
 * skip repeated drawings.
 */
#include "shell/monitor/DisplaySet.h"

#include <algorithm>
#include <cstdint>

#include "core/BitCopy.h"
#include "engine/FuzzySet.h"
#include "engine/ScaledValue.h"
#include "shell/monitor/Chart.h"
#include "shell/monitor/SavedPanel.h"

namespace tavrel {

namespace {

// Grid lines at 0, 0.5 and 1 on the degree axis.
constexpr float GRID_Y_STEP = 0.5f;

}  // namespace

DisplaySet::DisplaySet(WindowSystem& windows) : chart_(std::make_unique<Chart>(windows, ScreenArea{})) {}

DisplaySet::~DisplaySet() = default;

void DisplaySet::show(const FuzzySet& set) {
    // The degree is left out of the comparison: a new degree alone does not make the shape stale.
    if (value_ != set.value() || below_ != set.below() || low_ != set.low() || high_ != set.high() ||
        above_ != set.above() || truth_ != set.truth())
        drawn_ = false;
    value_ = set.value();
    below_ = set.below();
    low_ = set.low();
    high_ = set.high();
    above_ = set.above();
    truth_ = set.truth();
    degree_ = set.degree();
}

void DisplaySet::place(const ScreenArea& panel, bool labels, const Chart::LabelRoom& room) {
    chart_->place(panel, true);
    chart_->setLabelRoom(room);
    labels_ = labels;
    drawn_ = false;
    // With no variable yet, the chart's range is not set. For a range of 0 to 100, xStep is 50,
    // giving grid lines at 0, 50 and 100.
    if (value_ != nullptr) {
        chart_->setRange(value_->minimum(), value_->maximum(), 0.0f, 1.0f);
        xStep_ = (value_->maximum() - value_->minimum()) / 2.0f;
    }
}

void DisplaySet::setColors(int curve, int marker) {
    curveColor_ = static_cast<int16_t>(curve);
    markerColor_ = static_cast<int16_t>(marker);
}

DisplaySet::Outline DisplaySet::outline(uint16_t level) const {
    const uint16_t cut = std::min(level, truth_);
    // A truth of 0 gives f = 0, so the shoulders sit on the feet.
    const float f = truth_ == 0 ? 0.0f : static_cast<float>(cut) / static_cast<float>(truth_);
    const auto code = [](float x) { return static_cast<uint16_t>(static_cast<int32_t>(x)); };
    const float rise = static_cast<float>(static_cast<uint16_t>(low_ - below_));
    // Rise and fall are unsigned 16-bit differences of the corner codes. With below 1000, low
    // 3000, truth 200 and level 100, f is 0.5 and the left shoulder lands at code 2000.
    const float fall = static_cast<float>(static_cast<uint16_t>(above_ - high_));
    return Outline{value_->decode(below_), value_->decode(code(below_ + rise * f)),
                   value_->decode(code(above_ - f * fall)), value_->decode(above_), fromTruth(cut)};
}

void DisplaySet::clearWithGrid(SavedPanel* background) {
    SavedPanel::Key key = SavedPanel::keyOf(*chart_);
    // The grid step and colour are added to the key, so a grid saved for another step or colour is
    // not put back.
    key[4] = bitCopy<int32_t>(xStep_);
    key[5] = chart_->gridColor();
    if (background != nullptr && background->restore(*chart_, key)) return;
    chart_->clear(false);
    chart_->grid(xStep_, GRID_Y_STEP, labels_);
    labels_ = false;
    if (background != nullptr) background->save(*chart_, key);
}

void DisplaySet::drawAtLevel(uint16_t level, bool clearFirst, bool skipUnchanged, SavedPanel* background) {
    if (value_ == nullptr) return;
    if (skipUnchanged && drawn_ && int32_t{level} == lastDrawnDegree_) return;
    Chart& chart = *chart_;
    if (clearFirst) {
        clearWithGrid(background);
    } else if (background == nullptr) {
        chart.grid(xStep_, GRID_Y_STEP, labels_);
        labels_ = false;
    }
    const Outline o = outline(level);
    chart.setPen(curveColor_);
    chart.moveTo(o.leftFoot, 0.0f);
    chart.drawTo(o.leftShoulder, o.height);
    chart.drawTo(o.rightShoulder, o.height);
    chart.drawTo(o.rightFoot, 0.0f);
    lastDrawnDegree_ = level;
    drawn_ = true;
}

void DisplaySet::degreeLine() {
    chart_->setPen(markerColor_, LINE_DASHED);
    chart_->line(value_->minimum(), fromTruth(degree_), value_->maximum(), fromTruth(degree_));
}

std::array<int32_t, 12> DisplaySet::pictureKey() const {
    SavedPanel::Key key = SavedPanel::keyOf(*chart_);
    // The variable's address is split into two 32-bit halves, and the curve colour is shifted into
    // the upper bits above the grid colour. The degree is left out because the marker and degree
    // line are drawn after any restore.
    const auto value = reinterpret_cast<std::uintptr_t>(value_);
    key[4] = static_cast<int32_t>(value & 0xFFFFFFFFu);
    key[5] = static_cast<int32_t>(static_cast<uint64_t>(value) >> 32);
    key[6] = below_;
    key[7] = low_;
    key[8] = high_;
    key[9] = above_;
    key[10] = truth_;
    key[11] = curveColor_ << 16 | chart_->gridColor();
    return key;
}

void DisplaySet::drawAntecedent(SavedPanel* saved) {
    if (value_ == nullptr) return;
    const SavedPanel::Key key = pictureKey();
    if (saved != nullptr && saved->restore(*chart_, key)) {
        // A restored picture counts as drawn at full truth.
        lastDrawnDegree_ = truth_;
        drawn_ = true;
    } else {
        drawAtLevel(truth_, true, false);
        if (saved != nullptr) saved->save(*chart_, key);
    }
    const float at = value_->decode(value_->current());
    chart_->setPen(markerColor_);
    chart_->line(at, 0.0f, at, 1.0f);
    degreeLine();
}

void DisplaySet::drawResult() {
    if (value_ == nullptr) return;
    drawAtLevel(truth_, true, false);
    degreeLine();
}

}  // namespace tavrel
