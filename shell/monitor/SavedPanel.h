#pragma once

#include <array>
#include <cstdint>

#include "ui/raster/Image.h"

namespace tavrel {

class Chart;

// The part of a chart's picture that stays the same from cycle to cycle
// (the cleared panel, its grid and a fixed curve), saved once and put back
// before each cycle draws what changes. The key names what the saved
// picture shows; a different key means it must be drawn again.
class SavedPanel {
public:
    using Key = std::array<int32_t, 12>;

    // Puts the saved pixels back into the chart; false (nothing drawn) when
    // nothing is saved under this key.
    bool restore(Chart& chart, const Key& key) const;
    // Saves the chart's pixels under the key.
    void save(Chart& chart, const Key& key);
    void forget() { saved_ = false; }

    // The key part every chart shares: its place on the screen.
    static Key keyOf(const Chart& chart);

private:
    Image pixels_;
    Key key_{};
    bool saved_ = false;
};

}  // namespace tavrel
