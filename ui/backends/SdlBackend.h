#pragma once

#include <cstdint>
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

// A window showing the framebuffer scaled to fill it with its aspect kept
// (see ScaleMode), letterboxed in black, with the keyboard and the mouse
// read from its events. It opens at the largest 4:3 size that fits the
// desktop's usable area, and is resizable. F11 and Alt-Enter switch
// fullscreen, Shift-F11 the scale mode. The picture is shown again when the
// framebuffer or the window changed: at once while a key is awaited, at most
// every 15 ms while keys are only polled. Closing the window types Alt-Q;
// when the program asks for a key after that, the input ends
// (InputEnd::WINDOW_CLOSED).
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
    void setTitle(const std::string& title) override;
    void setScaleMode(ScaleMode mode) override;

private:
    explicit SdlBackend(const Framebuffer& screen);
    bool create(std::string& error);
    void fitToUsableArea();
    void pollEvents();
    void handle(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void toggleFullscreen();
    // In the points of the window's events, and in the pixels drawn.
    PixelSize windowSize() const;
    PixelSize outputSize() const;
    // The framebuffer texture scaled up by the whole multiple sharp mode
    // takes for the picture; null when the renderer cannot draw into one.
    SDL_Texture* upscaled(PixelSize picture);

    const Framebuffer& screen_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* upscaled_ = nullptr;
    int upscale_ = 0;
    std::vector<uint32_t> rgb_;
    ScaleMode mode_ = ScaleMode::SHARP;
    PixelSize windowedSize_;  // before fullscreen
    bool closed_ = false;
    uint64_t shownChange_ = 0;
    bool shownOnce_ = false;
    uint64_t lastPresentTicks_ = 0;
};

}  // namespace tavrel
