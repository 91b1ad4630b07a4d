#include "ui/backends/Backend.h"

#include <string>

#include "core/KeyCodes.h"
#include "core/ProgramEnd.h"
#include "ui/backends/HeadlessBackend.h"
#include "ui/backends/SdlBackend.h"

namespace tavrel {

std::optional<BackendKind> backendKindByName(std::string_view name) {
    if (name == "sdl") return BackendKind::SDL;
    if (name == "headless") return BackendKind::HEADLESS;
    return std::nullopt;
}

void Backend::endOfInput(InputEnd reason) {
    if (inputEndAction_) {
        inputEndAction_(reason);
        return;
    }
    if (reason == InputEnd::KEYS_EXHAUSTED) throw ProgramEnd(std::string(NO_MORE_KEYS_MESSAGE));
    throw ProgramEnd();
}

KeyCode HeadlessBackend::readKey() {
    endOfInput(InputEnd::KEYS_EXHAUSTED);
    return KEY_ESC;
}

std::unique_ptr<Backend> createBackend(BackendKind kind, const Framebuffer& screen, std::string& error) {
    if (kind == BackendKind::HEADLESS) return std::make_unique<HeadlessBackend>();
    return SdlBackend::open(screen, error);
}

}  // namespace tavrel
