#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Keyboard.h"

namespace tavrel {

class Framebuffer;

// Where the screen is shown and the keys come from, chosen at start-up.
enum class BackendKind { SDL, HEADLESS };

// "sdl" or "headless".
std::optional<BackendKind> backendKindByName(std::string_view name);

// Why a backend can deliver no more keys.
enum class InputEnd {
    KEYS_EXHAUSTED,  // headless: a key is needed and none can ever come
    WINDOW_CLOSED,   // sdl: the user closed the window (a request to quit)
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
class Backend : public Keyboard {
public:
    // Shows the framebuffer when it changed since it was last shown. The sdl
    // backend also does this whenever keys are polled or awaited.
    virtual void present() = 0;
    void setInputEndAction(InputEndAction action) { inputEndAction_ = std::move(action); }

protected:
    void endOfInput(InputEnd reason);

private:
    InputEndAction inputEndAction_;
};

// Null when the backend cannot start (for sdl: no display that shows a
// window); the reason is in error.
std::unique_ptr<Backend> createBackend(BackendKind kind, const Framebuffer& screen, std::string& error);

}  // namespace tavrel
