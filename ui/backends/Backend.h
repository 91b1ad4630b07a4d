#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/Keyboard.h"
#include "ui/backends/WindowScaling.h"
#include "ui/raster/PointerTargets.h"

namespace tavrel {

class Framebuffer;

// Where the screen is shown and the keys come from, chosen at start-up. The
// desktop build has the window and headless, the browser build the canvas
// and headless.
enum class BackendKind { SDL, HEADLESS, CANVAS };

// "sdl", "headless" or "canvas".
std::optional<BackendKind> backendKindByName(std::string_view name);

// Why a backend can deliver no more keys.
enum class InputEnd {
    KEYS_EXHAUSTED,  // headless: a key is needed and none can ever come
    WINDOW_CLOSED,   // sdl: the window was closed and its Alt-Q did not end the program
};

// What the application prints when a headless run runs out of keys.
inline constexpr std::string_view NO_MORE_KEYS_MESSAGE = "no more keys: key file ended in a headless run";

// Called when no more keys can come. Without an installed action the backend
// throws ProgramEnd (status 0; NO_MORE_KEYS_MESSAGE when the keys ran out, no
// message when the window was closed), which unwinds to main (see
// core/ProgramEnd.h). An installed action may throw itself; when it returns,
// the backend delivers Esc (27) in place of the key that cannot come.
using InputEndAction = std::function<void(InputEnd)>;

// A presentation backend: shows the framebuffer and is the physical keyboard.
// The pointer is a second way to type: a pointer event waits in the input
// with the keys, and when its turn comes it becomes the keys that the
// pointer targets then on offer give it (none when nothing is offered).
class Backend : public Keyboard {
public:
    // Shows the framebuffer when it changed since it was last shown. The sdl
    // backend also does this whenever keys are polled or awaited.
    virtual void present() = 0;
    // The window's title and how it scales the framebuffer; a backend
    // without a window ignores them.
    virtual void setTitle(const std::string& title) { (void)title; }
    virtual void setScaleMode(ScaleMode mode) { (void)mode; }

    void setInputEndAction(InputEndAction action) { inputEndAction_ = std::move(action); }
    // Not owned; null: the pointer means nothing.
    void setPointerTargets(const PointerTargets* targets) { targets_ = targets; }
    // A pointer event, after the keys that came before it.
    void addPointerEvent(const PointerEvent& event) { input_.emplace_back(event); }

protected:
    void endOfInput(InputEnd reason);
    void addKey(KeyCode key) { input_.emplace_back(key); }
    // Whether a key is ready; pointer events ahead of it become keys first.
    bool keyReady();
    // The next key; only after keyReady() said there is one.
    KeyCode takeKey();

private:
    InputEndAction inputEndAction_;
    const PointerTargets* targets_ = nullptr;
    std::deque<std::variant<KeyCode, PointerEvent>> input_;
};

// Null when the backend cannot start (for sdl: no display that shows a
// window; a kind this build lacks); the reason is in error.
std::unique_ptr<Backend> createBackend(BackendKind kind, const Framebuffer& screen, std::string& error);

}  // namespace tavrel
