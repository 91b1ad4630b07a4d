/*
 * Makes the backend of the chosen kind. This build has no canvas backend, so that kind returns
 * null with the reason in error.
 */
#include "ui/backends/Backend.h"
#include "ui/backends/HeadlessBackend.h"
#include "ui/backends/SdlBackend.h"

namespace tavrel {

std::unique_ptr<Backend> createBackend(BackendKind kind, const Framebuffer& screen, std::string& error) {
    switch (kind) {
    case BackendKind::HEADLESS: return std::make_unique<HeadlessBackend>();
    case BackendKind::SDL: return SdlBackend::open(screen, error);
    case BackendKind::CANVAS: break;
    }
    error = "the canvas backend exists only in the browser build";
    return nullptr;
}

}  // namespace tavrel
