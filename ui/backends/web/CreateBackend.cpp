/*
 * Builds the backend of the browser build: headless or canvas, while SDL yields null with a
 * message in error.
 */
#include "ui/backends/Backend.h"
#include "ui/backends/HeadlessBackend.h"
#include "ui/backends/web/CanvasBackend.h"

namespace tavrel {

std::unique_ptr<Backend> createBackend(BackendKind kind, const Framebuffer& screen, std::string& error) {
    switch (kind) {
    case BackendKind::HEADLESS: return std::make_unique<HeadlessBackend>();
    case BackendKind::CANVAS: return std::make_unique<CanvasBackend>(screen);
    case BackendKind::SDL: break;
    }
    error = "the browser build has no window: its backend is canvas";
    return nullptr;
}

}  // namespace tavrel
