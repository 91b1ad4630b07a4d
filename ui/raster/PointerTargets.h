#pragma once

#include <utility>
#include <vector>

#include "core/Keyboard.h"

namespace tavrel {

// A click or a turn of the mouse wheel at a framebuffer pixel.
struct PointerEvent {
    enum class Kind { CLICK, WHEEL_UP, WHEEL_DOWN };
    Kind kind = Kind::CLICK;
    int x = 0;
    int y = 0;
};

using KeySequence = std::vector<KeyCode>;

// What the pointer means on the screen as it stands: the keys that give the
// same command as a click on an area of it, a click anywhere else, or a turn
// of the wheel. The widget that waits for a key offers them; a backend turns
// a pointer event into these keys when the program next looks for a key.
class PointerTargets {
public:
    // Pixels from left to right and top to bottom, both ends included. Where
    // areas overlap, the one added first counts.
    void addArea(int left, int top, int right, int bottom, KeySequence keys);
    void setElsewhere(KeySequence keys) { elsewhere_ = std::move(keys); }
    void setWheel(KeySequence up, KeySequence down);

    // Empty when the event means nothing here.
    KeySequence keysFor(const PointerEvent& event) const;

private:
    struct Area {
        int left, top, right, bottom;
        KeySequence keys;
    };
    std::vector<Area> areas_;
    KeySequence elsewhere_;
    KeySequence wheelUp_;
    KeySequence wheelDown_;
};

// Offers targets while it lives, then puts back those offered before.
class OfferedTargets {
public:
    OfferedTargets(PointerTargets& slot, PointerTargets offer)
        : slot_(slot), previous_(std::exchange(slot, std::move(offer))) {}
    ~OfferedTargets() { slot_ = std::move(previous_); }
    OfferedTargets(const OfferedTargets&) = delete;
    OfferedTargets& operator=(const OfferedTargets&) = delete;

private:
    PointerTargets& slot_;
    PointerTargets previous_;
};

}  // namespace tavrel
