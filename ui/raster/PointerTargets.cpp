/*
 * Maps a pointer event to keys: a wheel turn returns the keys from setWheel, a click those of the
 * first added area containing it, edges included, or the elsewhere keys when none does.
 */
#include "ui/raster/PointerTargets.h"

namespace tavrel {

void PointerTargets::addArea(int left, int top, int right, int bottom, KeySequence keys) {
    areas_.push_back({left, top, right, bottom, std::move(keys)});
}

void PointerTargets::setWheel(KeySequence up, KeySequence down) {
    wheelUp_ = std::move(up);
    wheelDown_ = std::move(down);
}

KeySequence PointerTargets::keysFor(const PointerEvent& event) const {
    switch (event.kind) {
    case PointerEvent::Kind::WHEEL_UP:
        return wheelUp_;
    case PointerEvent::Kind::WHEEL_DOWN:
        return wheelDown_;
    case PointerEvent::Kind::CLICK:
        break;
    }
    for (const Area& area : areas_)
        if (event.x >= area.left && event.x <= area.right && event.y >= area.top && event.y <= area.bottom)
            return area.keys;
    return elsewhere_;
}

}  // namespace tavrel
