#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ui/backends/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace tavrel {

class Framebuffer;

// A window titled "Tavrel" showing the framebuffer at the largest whole
// scale that fits the display, with the keyboard read from its key events.
// The picture is shown again when the framebuffer changed: at once while a
// key is awaited, at most every 15 ms while keys are only polled. Closing
// the window ends the input (InputEnd::WINDOW_CLOSED).
class SdlBackend final : public Backend {
public:
    // Null when no window can be seen: SDL's video does not start, or it
    // starts on a driver that shows nothing (offscreen, dummy); the reason
    // is in error.
    static std::unique_ptr<SdlBackend> open(const Framebuffer& screen, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void present() override;
    bool keyWaiting() override;
    KeyCode readKey() override;

private:
    explicit SdlBackend(const Framebuffer& screen);
    bool create(std::string& error);
    void pollEvents();
    void handle(const SDL_Event& event);

    const Framebuffer& screen_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<uint32_t> rgb_;
    std::deque<KeyCode> keys_;
    uint64_t shownChange_ = 0;
    bool shownOnce_ = false;
    uint64_t lastPresentTicks_ = 0;
};

}  // namespace tavrel
