/*
 * Holds the input queue shared by every backend, where keys and pointer events wait in arrival
 * order, and decides what happens when no more keys can come.
 */
#include "ui/backends/Backend.h"

#include <string>

#include "core/KeyCodes.h"
#include "core/ProgramEnd.h"
#include "ui/backends/HeadlessBackend.h"

namespace tavrel {

std::optional<BackendKind> backendKindByName(std::string_view name) {
    if (name == "sdl") return BackendKind::SDL;
    if (name == "headless") return BackendKind::HEADLESS;
    if (name == "canvas") return BackendKind::CANVAS;
    return std::nullopt;
}

void Backend::endOfInput(InputEnd reason) {
    if (inputEndAction_) {
        inputEndAction_(reason);
        return;
    }
    // Without an action, input ends by exception; ProgramEnd carries the no-more-keys message only
    // when the keys ran out.
    if (reason == InputEnd::KEYS_EXHAUSTED) throw ProgramEnd(std::string(NO_MORE_KEYS_MESSAGE));
    throw ProgramEnd();
}

bool Backend::keyReady() {
    while (!input_.empty()) {
        const PointerEvent* event = std::get_if<PointerEvent>(&input_.front());
        if (event == nullptr) return true;
        // A pointer event's keys replace it at the front, in order, so they come before anything
        // queued later. An event that gives no keys just disappears, and the loop looks at the
        // next entry.
        const KeySequence keys = targets_ != nullptr ? targets_->keysFor(*event) : KeySequence{};
        input_.pop_front();
        input_.insert(input_.begin(), keys.begin(), keys.end());
    }
    return false;
}

KeyCode Backend::takeKey() {
    // std::get throws if the front entry is a pointer event, so keyReady must have returned true
    // first.
    const KeyCode key = std::get<KeyCode>(input_.front());
    input_.pop_front();
    return key;
}

KeyCode HeadlessBackend::readKey() {
    if (keyReady()) return takeKey();
    endOfInput(InputEnd::KEYS_EXHAUSTED);
    return KEY_ESC;
}

}  // namespace tavrel
