/*
 * Saves and restores the screen under a window in up to MAX_STRIPS horizontal strips, each small
 * enough for one image buffer. onPlaced plans the strips whenever the window is placed. saveUnder
 * copies each strip from the whole screen, and restoreUnder puts the strips back; both make the
 * screen window the viewport for the copy and reactivate this window afterwards. Without
 * keepSaved, a strip's buffer is freed once it has been restored.
 */
#include "ui/widgets/Vpage.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "core/FreeMemory.h"
#include "core/MessageSink.h"
#include "ui/raster/Graphics.h"
#include "ui/raster/Image.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {

namespace {

// Zero and IMAGE_TOO_LARGE are treated as a strip too big for a single buffer.
bool fitsOneBuffer(uint16_t size) { return size != 0 && size != IMAGE_TOO_LARGE; }

}  // namespace

Vpage::Vpage(WindowSystem& windows, float left, float bottom, float right, float top, bool clip, bool keepSaved)
    : Vpage(windows, ScreenArea{left, bottom, right, top}, clip, keepSaved) {}

// The base placed the window before this class existed; plan the strips now.
Vpage::Vpage(WindowSystem& windows, const ScreenArea& area, bool clip, bool keepSaved)
    : Viewport(windows, area, clip), keepSaved_(keepSaved) {
    // The base constructor's call reached only Viewport's empty onPlaced, so the strip plan is
    // made here.
    if (placed()) onPlaced();
}

Vpage::~Vpage() = default;

void Vpage::onPlaced() {
    Graphics& g = graphics();
    // The strip height is tried as height / n for n = 1, 2, and so on until the size fits; a
    // 300-row window needing 3 strips uses 100 rows each.
    int n = 1;
    int h = height();
    uint16_t size = g.imageSize(left(), top() + h, right(), top());
    while (!fitsOneBuffer(size) && n < MAX_STRIPS) {
        ++n;
        h = height() / n;
        size = g.imageSize(left(), top() + h, right(), top());
    }
    if (!fitsOneBuffer(size)) return;  // the previous plan stays

    stripSize_ = size;
    int stripTop = top();
    for (int i = 0; i < n; ++i) {
        SaveStrip& strip = strips_[static_cast<std::size_t>(i)];
        strip.top = static_cast<int16_t>(stripTop);
        // The last strip is cut at the window's bottom. Each strip starts one row below the
        // previous one, so no row is saved twice.
        strip.bottom = static_cast<int16_t>(std::min(stripTop + h, static_cast<int>(bottom())));
        // Old buffers no longer match the new rectangle and are dropped.
        strip.buffer.reset();
        strip.size = g.imageSize(left(), strip.bottom, right(), strip.top);
        stripTop = strip.bottom + 1;
    }
    // Buffers left from a larger earlier plan are freed.
    for (int i = n; i < MAX_STRIPS; ++i) strips_[static_cast<std::size_t>(i)].buffer.reset();
    stripCount_ = static_cast<int16_t>(n);
}

bool Vpage::saveUnder() {
    // With no plan, because no strip size ever fitted, nothing is saved and false is returned.
    if (stripCount_ == 0) return false;
    Graphics& g = graphics();
    // Images are read in whole-screen coordinates, so the screen window becomes the viewport
    // first.
    windows().screenWindow().activate();
    for (int i = 0; i < stripCount_; ++i) {
        SaveStrip& strip = strips_[static_cast<std::size_t>(i)];
        try {
            if (!strip.buffer) strip.buffer = std::make_unique<Image>();
            if (!g.getImage(left(), strip.bottom, right(), strip.top, *strip.buffer)) {
                strip.buffer.reset();  // entirely off the screen
                continue;
            }
        } catch (const std::bad_alloc&) {
            // Only this strip is lost and reported; the other strips are still saved, and
            // restoreUnder skips it.
            strip.buffer.reset();
            char line[96];
            std::snprintf(line, sizeof line, "Vpage Error: Out of Memory need=%u left=%llu",
                          static_cast<unsigned>(strip.size),
                          static_cast<unsigned long long>(systemFreeMemoryBytes()));
            windows().console().postMessage(line);
            continue;
        }
        // restoreUnder puts the image back at this corner; negative edges are clamped to 0.
        strip.imageLeft = std::max<int16_t>(left(), 0);
        strip.imageTop = std::max<int16_t>(strip.top, 0);
    }
    activate();
    return true;
}

bool Vpage::restoreUnder() {
    if (stripCount_ == 0) return false;
    Graphics& g = graphics();
    windows().screenWindow().activate();
    for (int i = 0; i < stripCount_; ++i) {
        SaveStrip& strip = strips_[static_cast<std::size_t>(i)];
        if (!strip.buffer) continue;
        const Image& image = *strip.buffer;
        // The image's own width and height give the far corner, so each strip returns at the size
        // it was captured.
        g.putImage(strip.imageLeft, strip.imageTop + image.height() - 1, strip.imageLeft + image.width() - 1,
                   strip.imageTop, image);
        // With keepSaved the buffers stay, so the same screen can be restored again.
        if (!keepSaved_) strip.buffer.reset();
    }
    activate();
    return true;
}

}  // namespace tavrel
