/*
 * Shows the framebuffer in a resizable SDL window and turns SDL events into queued keys and
 * pointer events. open starts SDL video and refuses drivers that show nothing; create then makes
 * the window, renderer and streaming texture in that order. present converts colour numbers
 * through EGA_PALETTE into the texture and draws it per the scale mode, skipping the work when
 * nothing changed. Clearing shownOnce_ forces a redraw after resizing, exposure, fullscreen or a
 * mode change. keyWaiting and readKey poll events, present, and read the shared input queue.
 */
#include "ui/backends/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/KeyCodes.h"
#include "ui/backends/SdlKeyMap.h"
#include "ui/raster/Framebuffer.h"

namespace tavrel {
namespace {

// Once something has been shown, keyWaiting calls present at most once per this many milliseconds.
constexpr uint64_t POLL_PRESENT_INTERVAL_MS = 15;

// SDL video drivers that open no window anyone can see: with them the
// program would wait for keys that no one can type.
constexpr std::array<std::string_view, 3> DRIVERS_WITHOUT_DISPLAY{"offscreen", "dummy", "evdev"};

// A missing driver name also counts as showing nothing.
bool showsNothing(const char* driver) {
    if (driver == nullptr) return true;
    return std::find(DRIVERS_WITHOUT_DISPLAY.begin(), DRIVERS_WITHOUT_DISPLAY.end(), driver) !=
           DRIVERS_WITHOUT_DISPLAY.end();
}

void quitVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL_WasInit(0) gives the subsystems still running, so SDL_Quit runs only when none is left.
    if (SDL_WasInit(0) == 0) SDL_Quit();  // also ends SDL's helpers (D-Bus)
}

PixelSize usableArea(SDL_Window* window) {
    // Without a window, display 0 is used; a negative index, which SDL returns on error, also
    // falls back to 0.
    const int display = window != nullptr ? std::max(SDL_GetWindowDisplayIndex(window), 0) : 0;
    SDL_Rect usable;
    // If the bounds cannot be read, the framebuffer's own size is used.
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {Framebuffer::WIDTH, Framebuffer::HEIGHT};
    return {usable.w, usable.h};
}

SDL_Rect toSdl(const PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

}  // namespace

// The buffer holds one ARGB word per framebuffer pixel and is reused by every present.
SdlBackend::SdlBackend(const Framebuffer& screen)
    : screen_(screen), rgb_(static_cast<std::size_t>(Framebuffer::WIDTH) * Framebuffer::HEIGHT) {}

std::unique_ptr<SdlBackend> SdlBackend::open(const Framebuffer& screen, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); showsNothing(driver)) {
        error = std::string("SDL's video driver \"") + (driver != nullptr ? driver : "") + "\" shows nothing";
        // Video was started above, so it is stopped again before failing.
        quitVideo();
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend(screen));
    // On failure the backend is destroyed here, and its destructor frees whatever create made and
    // stops video.
    if (!backend->create(error)) return nullptr;
    return backend;
}

bool SdlBackend::create(std::string& error) {
    // This uses the usable area of display 0, since no window exists yet to ask about.
    const PixelSize size = largestPictureSize(usableArea(nullptr));
    window_ = SDL_CreateWindow("Tavrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // Each step runs only when the one before succeeded, so a null texture_ covers every failure,
    // and SDL_GetError holds the last reason.
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ != nullptr) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     Framebuffer::WIDTH, Framebuffer::HEIGHT);
    }
    if (texture_ == nullptr) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    // Nearest keeps framebuffer pixels square whenever this texture is drawn directly.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    fitToUsableArea();
    SDL_StartTextInput();
    // The first picture is shown at once, before any key is asked for.
    present();
    return true;
}

// The decorations are known only once the window is shown: the window is
// made smaller when they would push it past the usable area.
void SdlBackend::fitToUsableArea() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
    // With all four borders zero there is nothing to subtract, so the window stays as made.
    if (top + left + bottom + right == 0) return;
    const PixelSize usable = usableArea(window_);
    // A usable area of 1920 by 1050 with a 30-pixel top border leaves 1920 by 1020, which gives
    // 1360 by 1020.
    const PixelSize size = largestPictureSize({usable.width - left - right, usable.height - top - bottom});
    SDL_SetWindowSize(window_, size.width, size.height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

SdlBackend::~SdlBackend() {
    // Resources are freed in reverse order of creation, each only if it was made.
    if (upscaled_ != nullptr) SDL_DestroyTexture(upscaled_);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    quitVideo();
}

void SdlBackend::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void SdlBackend::setScaleMode(ScaleMode mode) {
    mode_ = mode;
    // Clearing shownOnce_ makes the next present redraw in the new mode even if the framebuffer
    // has not changed.
    shownOnce_ = false;
}

PixelSize SdlBackend::windowSize() const {
    PixelSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

PixelSize SdlBackend::outputSize() const {
    PixelSize size;
    // On high-DPI displays the renderer has more pixels than the window has points; if SDL cannot
    // tell, the window size is used.
    if (SDL_GetRendererOutputSize(renderer_, &size.width, &size.height) != 0) return windowSize();
    return size;
}

SDL_Texture* SdlBackend::upscaled(PixelSize picture) {
    const int scale = sharpUpscale(picture);
    // The texture is kept until the scale changes. If creating it fails, null is kept for that
    // scale, and present then draws the plain texture.
    if (scale == upscale_) return upscaled_;
    if (upscaled_ != nullptr) SDL_DestroyTexture(upscaled_);
    upscale_ = scale;
    upscaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  Framebuffer::WIDTH * scale, Framebuffer::HEIGHT * scale);
    if (upscaled_ != nullptr) SDL_SetTextureScaleMode(upscaled_, SDL_ScaleModeLinear);
    return upscaled_;
}

void SdlBackend::present() {
    // Nothing is drawn while the last shown picture is still current.
    if (shownOnce_ && shownChange_ == screen_.changeCount()) return;
    uint32_t palette[Framebuffer::COLORS];
    for (int i = 0; i < Framebuffer::COLORS; ++i) {
        const PaletteColor& c = EGA_PALETTE[static_cast<std::size_t>(i)];
        // Opaque ARGB: alpha 255 in the top byte, then red, green and blue.
        palette[i] = 0xFF000000u | (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
    }
    const uint8_t* source = screen_.data();
    // The & 15 keeps colour numbers above 15 inside the 16-entry palette.
    for (std::size_t i = 0; i < rgb_.size(); ++i) rgb_[i] = palette[source[i] & 15];
    SDL_UpdateTexture(texture_, nullptr, rgb_.data(), Framebuffer::WIDTH * static_cast<int>(sizeof(uint32_t)));

    const PixelRect picture = pictureRect(outputSize(), mode_);
    const SDL_Rect target = toSdl(picture);
    SDL_Texture* shown = texture_;
    // Sharp: whole-multiple nearest-neighbour first, so that the linear
    // filter down to the picture only softens the edges between pixels.
    if (mode_ == ScaleMode::SHARP) {
        // If the target texture cannot be made or used, the unscaled texture is drawn directly;
        // the render target is set back to the window before the final copy.
        if (SDL_Texture* big = upscaled({picture.width, picture.height});
            big != nullptr && SDL_SetRenderTarget(renderer_, big) == 0) {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            shown = big;
        }
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Black fills the bars left around the picture.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, shown, nullptr, &target);
    SDL_RenderPresent(renderer_);
    // Recording the change count and the time here lets later presents and keyWaiting skip work.
    shownChange_ = screen_.changeCount();
    shownOnce_ = true;
    lastPresentTicks_ = SDL_GetTicks64();
}

// Leaving fullscreen puts back the size the window had; not every window
// manager (nor a display without one) does that by itself.
void SdlBackend::toggleFullscreen() {
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        // The windowed size is saved before going fullscreen so it can be put back on leaving.
        windowedSize_ = windowSize();
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowedSize_.width, windowedSize_.height);
    }
    // The output size changes, so the next present must redraw.
    shownOnce_ = false;
}

void SdlBackend::handleKey(const SDL_Event& event) {
    const SDL_Keysym& key = event.key.keysym;
    switch (sdlWindowKey(key.sym, key.mod)) {
    case WindowKey::FULLSCREEN:
        // Auto-repeat is ignored, so holding the key does not flip the state back and forth.
        if (event.key.repeat == 0) toggleFullscreen();
        return;
    case WindowKey::SCALE_MODE:
        if (event.key.repeat == 0) setScaleMode(mode_ == ScaleMode::SHARP ? ScaleMode::WHOLE : ScaleMode::SHARP);
        return;
    case WindowKey::NONE:
        break;
    }
    // Presses that map to 0 are dropped.
    if (KeyCode code = sdlKeyCode(key.sym, key.mod)) addKey(code);
}

void SdlBackend::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            // Closing the window queues Alt-Q for the program. closed_ then makes readKey end the
            // input if the program keeps asking for keys after that.
            addKey(KEY_ALT_Q);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                shownOnce_ = false;
            break;
        case SDL_KEYDOWN:
            handleKey(event);
            break;
        case SDL_TEXTINPUT:
            // Ctrl and Alt combinations were taken from the key press.
            if (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) break;
            if (KeyCode key = sdlTextKeyCode(event.text.text)) addKey(key);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            // Clicks in the bars outside the picture give no point and are dropped.
            if (const std::optional<FramebufferPoint> at = framebufferPoint(event.button.x, event.button.y,
                                                                             windowSize(), outputSize(), mode_))
                addPointerEvent({PointerEvent::Kind::CLICK, at->x, at->y});
            break;
        case SDL_MOUSEWHEEL: {
            // Flipped wheels report reversed values, so the sign is turned back.
            const int turn = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            const PointerEvent::Kind kind = turn > 0 ? PointerEvent::Kind::WHEEL_UP : PointerEvent::Kind::WHEEL_DOWN;
            // There are at most 8 events per wheel event: y 3 gives three WHEEL_UP, y -20 gives
            // eight WHEEL_DOWN, and y 0 gives none.
            for (int i = 0; i < std::min(std::abs(turn), 8); ++i) addPointerEvent({kind, 0, 0});
            break;
        }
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
    // A picture never shown is drawn at once; otherwise present runs at most once per
    // POLL_PRESENT_INTERVAL_MS.
    if (!shownOnce_ || SDL_GetTicks64() - lastPresentTicks_ >= POLL_PRESENT_INTERVAL_MS) present();
    return keyReady();
}

KeyCode SdlBackend::readKey() {
    pollEvents();
    while (!keyReady()) {
        // This is checked only when no key is ready, so the queued Alt-Q and any earlier keys are
        // read first. If the installed action returns, Esc is given instead.
        if (closed_) {
            endOfInput(InputEnd::WINDOW_CLOSED);
            return KEY_ESC;
        }
        present();
        SDL_Event event;
        // Waiting at most 50 ms lets the loop present framebuffer changes and notice a close even
        // when no event arrives.
        if (SDL_WaitEventTimeout(&event, 50)) handle(event);
    }
    return takeKey();
}

}  // namespace tavrel
