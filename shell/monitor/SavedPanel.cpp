/*
 * Keeps one copy of a chart's pixels with a key. restore pastes the copy only when a save
 * succeeded and the keys match.
 */
#include "shell/monitor/SavedPanel.h"

#include "shell/monitor/Chart.h"

namespace tavrel {

bool SavedPanel::restore(Chart& chart, const Key& key) const {
    if (!saved_ || key != key_) return false;
    chart.pastePixels(pixels_);
    return true;
}

void SavedPanel::save(Chart& chart, const Key& key) {
    saved_ = chart.copyPixels(pixels_);
    key_ = key;
}

SavedPanel::Key SavedPanel::keyOf(const Chart& chart) {
    return Key{chart.left(), chart.top(), chart.right(), chart.bottom()};
}

}  // namespace tavrel
