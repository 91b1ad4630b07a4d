/*
 * Sets up the shared window state with a whole-screen viewport, and tracks the active window as
 * its id plus a snapshot of the painter's viewport.
 */
#include "ui/widgets/WindowSystem.h"

#include "ui/raster/Graphics.h"
#include "ui/widgets/Viewport.h"

namespace tavrel {

namespace {

bool sameViewport(const ViewportSettings& a, const ViewportSettings& b) {
    // Clipping counts too, so the same rectangle with clipping switched is a different viewport.
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom &&
           a.clip == b.clip;
}

}  // namespace

WindowSystem::WindowSystem(Graphics& graphics, MessageSink& console)
    : graphics_(graphics),
      console_(console),
      screenWindow_(std::make_unique<Viewport>(*this, ScreenArea{0, 0, 100, 100}, true)) {}

WindowSystem::~WindowSystem() = default;

bool WindowSystem::isActive(int64_t windowId) const {
    return windowId == activeWindowId_ &&
           sameViewport(activeViewport_, graphics_.painter().viewport());
}

void WindowSystem::setActive(int64_t windowId) {
    activeWindowId_ = windowId;
    // isActive later compares against this copy.
    activeViewport_ = graphics_.painter().viewport();
}

}  // namespace tavrel
