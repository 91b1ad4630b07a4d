/*
 * Maps backend names to kinds, ends input for a backend and makes the chosen backend. This
 * headless backend has no keys at all, so its first read ends the input.
 */
#include "ui/Backend.h"

#include <cstdlib>

#include "core/KeyCodes.h"
#include "ui/HeadlessBackend.h"
#include "ui/SdlBackend.h"

namespace tavrel {

std::optional<BackendKind> backendKindByName(std::string_view name) {
    if (name == "sdl") return BackendKind::SDL;
    if (name == "headless") return BackendKind::HEADLESS;
    return std::nullopt;
}

void Backend::endOfInput(InputEnd reason) {
    // Without an installed action, the process exits here with status 0.
    if (!inputEndAction_) std::exit(0);
    inputEndAction_(reason);
}

KeyCode HeadlessBackend::readKey() {
    endOfInput(InputEnd::KEYS_EXHAUSTED);
    // Reached only when the installed action returns; Esc stands in for the key that cannot come.
    return KEY_ESC;
}

std::unique_ptr<Backend> createBackend(BackendKind kind, const Framebuffer& screen, std::string& error) {
    if (kind == BackendKind::HEADLESS) return std::make_unique<HeadlessBackend>();
    return SdlBackend::open(screen, error);
}

}  // namespace tavrel
