#include "ui/backends/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "core/KeyCodes.h"
#include "ui/backends/SdlKeyMap.h"
#include "ui/raster/Framebuffer.h"

namespace tavrel {
namespace {

constexpr uint64_t POLL_PRESENT_INTERVAL_MS = 15;

// SDL video drivers that open no window anyone can see: with them the
// program would wait for keys that no one can type.
constexpr std::array<std::string_view, 3> DRIVERS_WITHOUT_DISPLAY{"offscreen", "dummy", "evdev"};

bool showsNothing(const char* driver) {
    if (driver == nullptr) return true;
    return std::find(DRIVERS_WITHOUT_DISPLAY.begin(), DRIVERS_WITHOUT_DISPLAY.end(), driver) !=
           DRIVERS_WITHOUT_DISPLAY.end();
}

void quitVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0) SDL_Quit();  // also ends SDL's helpers (D-Bus)
}

int largestScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    // Leave room for the window decorations.
    int scale = std::min((usable.w - 16) / Framebuffer::WIDTH, (usable.h - 48) / Framebuffer::HEIGHT);
    return std::max(scale, 1);
}

}  // namespace

SdlBackend::SdlBackend(const Framebuffer& screen)
    : screen_(screen), rgb_(static_cast<std::size_t>(Framebuffer::WIDTH) * Framebuffer::HEIGHT) {}

std::unique_ptr<SdlBackend> SdlBackend::open(const Framebuffer& screen, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); showsNothing(driver)) {
        error = std::string("SDL's video driver \"") + (driver != nullptr ? driver : "") + "\" shows nothing";
        quitVideo();
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend(screen));
    if (!backend->create(error)) return nullptr;
    return backend;
}

bool SdlBackend::create(std::string& error) {
    int scale = largestScale();
    window_ = SDL_CreateWindow("Tavrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Framebuffer::WIDTH * scale,
                               Framebuffer::HEIGHT * scale, SDL_WINDOW_RESIZABLE);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ != nullptr) {
        SDL_RenderSetLogicalSize(renderer_, Framebuffer::WIDTH, Framebuffer::HEIGHT);
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     Framebuffer::WIDTH, Framebuffer::HEIGHT);
    }
    if (texture_ == nullptr) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    SDL_StartTextInput();
    present();
    return true;
}

SdlBackend::~SdlBackend() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    quitVideo();
}

void SdlBackend::present() {
    if (shownOnce_ && shownChange_ == screen_.changeCount()) return;
    uint32_t palette[Framebuffer::COLORS];
    for (int i = 0; i < Framebuffer::COLORS; ++i) {
        const PaletteColor& c = EGA_PALETTE[static_cast<std::size_t>(i)];
        palette[i] = 0xFF000000u | (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
    }
    const uint8_t* source = screen_.data();
    for (std::size_t i = 0; i < rgb_.size(); ++i) rgb_[i] = palette[source[i] & 15];
    SDL_UpdateTexture(texture_, nullptr, rgb_.data(), Framebuffer::WIDTH * static_cast<int>(sizeof(uint32_t)));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    shownChange_ = screen_.changeCount();
    shownOnce_ = true;
    lastPresentTicks_ = SDL_GetTicks64();
}

void SdlBackend::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            endOfInput(InputEnd::WINDOW_CLOSED);
            keys_.push_back(KEY_ESC);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                shownOnce_ = false;
            break;
        case SDL_KEYDOWN:
            if (KeyCode key = sdlKeyCode(event.key.keysym.sym, event.key.keysym.mod)) keys_.push_back(key);
            break;
        case SDL_TEXTINPUT:
            // Ctrl and Alt combinations were taken from the key press.
            if (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) break;
            if (KeyCode key = sdlTextKeyCode(event.text.text)) keys_.push_back(key);
            break;
        default:
            break;
    }
}

void SdlBackend::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

bool SdlBackend::keyWaiting() {
    pollEvents();
    if (!shownOnce_ || SDL_GetTicks64() - lastPresentTicks_ >= POLL_PRESENT_INTERVAL_MS) present();
    return !keys_.empty();
}

KeyCode SdlBackend::readKey() {
    pollEvents();
    while (keys_.empty()) {
        present();
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 50)) handle(event);
    }
    KeyCode key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace tavrel
