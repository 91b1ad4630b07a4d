#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "shell/monitor/Chart.h"
#include "ui/widgets/Viewport.h"

namespace tavrel {

class FuzzySet;
class SavedPanel;
class ScaledValue;
class WindowSystem;

// Draws a fuzzy set as its trapezoid cut flat at a level, in a chart that
// is placed on whichever panel the set is to appear in. The set to show is
// copied in first, so one object draws any number of sets.
class DisplaySet {
public:
    explicit DisplaySet(WindowSystem& windows);
    ~DisplaySet();
    DisplaySet(const DisplaySet&) = delete;
    DisplaySet& operator=(const DisplaySet&) = delete;

    // Copies the shape, degree and variable of the set.
    void show(const FuzzySet& set);
    // Places the chart on the panel with the variable's range in x and 0 to
    // 1 in y; with labels, the next drawing labels the grid (the first
    // drawing on a panel after a layout).
    // The labels go where the room around the panel lets them be read.
    void place(const ScreenArea& panel, bool labels, const Chart::LabelRoom& room = {});

    // The trapezoid cut at the level (on the truth scale). skipUnchanged:
    // nothing happens when the set was drawn at this level already. With a
    // background, the grid comes only with the clearing: the cleared chart
    // with its grid is put back from there when it still fits this chart,
    // and saved there when drawn afresh.
    void drawAtLevel(uint16_t level, bool clearFirst, bool skipUnchanged, SavedPanel* background = nullptr);
    // An IF panel: the whole set on a cleared chart, a marker at the
    // variable's value and a line at the set's degree. With saved, the set
    // on its grid is put back from there when it still shows this set in
    // this place, and saved there when drawn afresh. The grid labels lie
    // outside the panel: a layout that wants them forgets what was saved.
    void drawAntecedent(SavedPanel* saved = nullptr);
    // A result panel: the whole set and a line at the set's degree.
    void drawResult();

    void setDegree(uint16_t degree) { degree_ = degree; }
    void setColors(int curve, int marker);
    Chart& chart() { return *chart_; }
    int32_t lastDrawnDegree() const { return lastDrawnDegree_; }

    // Corners of the cut trapezoid in the variable's units and degrees:
    // feet at 0, shoulders at the level (held at most at the truth).
    struct Outline {
        float leftFoot, leftShoulder, rightShoulder, rightFoot, height;
    };
    Outline outline(uint16_t level) const;

private:
    void degreeLine();
    // What the set at its full truth looks like in its place.
    std::array<int32_t, 12> pictureKey() const;
    void clearWithGrid(SavedPanel* background);

    std::unique_ptr<Chart> chart_;
    const ScaledValue* value_ = nullptr;
    uint16_t below_ = 0, low_ = 0, high_ = 0, above_ = 0, truth_ = 0, degree_ = 0;
    bool labels_ = false;
    bool drawn_ = false;
    float xStep_ = 0;
    int32_t lastDrawnDegree_ = -1;
    int16_t curveColor_ = 14;
    int16_t markerColor_ = 12;
};

}  // namespace tavrel
