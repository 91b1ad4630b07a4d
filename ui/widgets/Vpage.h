#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ui/widgets/Viewport.h"

namespace tavrel {

class Image;

// One horizontal strip of the screen under a virtual page.
struct SaveStrip {
    uint16_t size = 0;              // image bytes of the strip
    std::unique_ptr<Image> buffer;  // null until the first save
    int16_t top = 0;                // pixel rows, inclusive
    int16_t bottom = 0;
    int16_t imageLeft = 0;  // where the saved image starts (the screen cuts it)
    int16_t imageTop = 0;
};

// A window that saves the screen beneath it before it is drawn and puts it
// back when it goes away, in up to four strips that each fit one image buffer.
class Vpage : public Viewport {
public:
    static constexpr int MAX_STRIPS = 4;

    // keepSaved: the save buffers stay allocated after a restore.
    Vpage(WindowSystem& windows, float left, float bottom, float right, float top, bool clip, bool keepSaved);
    Vpage(WindowSystem& windows, const ScreenArea& area, bool clip, bool keepSaved);
    ~Vpage() override;

    // False when there is nothing planned to save (the window was never placed).
    bool saveUnder();
    bool restoreUnder();

    int stripCount() const { return stripCount_; }
    const SaveStrip& strip(int index) const { return strips_[static_cast<std::size_t>(index)]; }
    uint16_t stripSize() const { return stripSize_; }
    bool keepSaved() const { return keepSaved_; }

protected:
    void onPlaced() override;

private:
    bool keepSaved_;
    int16_t stripCount_ = 0;
    std::array<SaveStrip, MAX_STRIPS> strips_;
    uint16_t stripSize_ = 0;
};

}  // namespace tavrel
