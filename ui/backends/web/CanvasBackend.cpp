/*
 * Draws the framebuffer into the page's canvas and takes keys, clicks and wheel turns from a queue
 * the page fills, through small JavaScript functions embedded with EM_JS. present converts palette
 * indices to RGBA only when the framebuffer's change count has moved. keyWaiting and readKey both
 * drain the queue through takeEvents into addKey and addPointerEvent, and yield with
 * emscripten_sleep so the page can run its listeners and repaint. lastYield_ links the two:
 * keyWaiting yields only when 30 ms have passed since the last yield, whichever method made it.
 */
#include "ui/backends/web/CanvasBackend.h"

#include <emscripten.h>

#include "ui/backends/BrowserKeyMap.h"
#include "ui/raster/Framebuffer.h"

namespace tavrel {
namespace {

// Polling yields at most this often: often enough for the page to show a
// run's progress and take keys, seldom enough to keep a run fast.
constexpr double POLL_YIELD_INTERVAL_MS = 30;
// The length of each sleep while a key is awaited; the queue is checked between sleeps.
constexpr int WAIT_SLICE_MS = 10;

// These values are the ones takePageEvent returns, and Modifier's bits are the ones it packs into
// *modifiers.
enum InputKind { NO_INPUT = 0, KEY_INPUT = 1, CLICK_INPUT = 2, WHEEL_UP_INPUT = 3, WHEEL_DOWN_INPUT = 4 };
enum Modifier { ALT = 1, CTRL = 2, SHIFT = 4 };

// The oldest queued page event: its kind, for a key its key, code and
// modifiers, for a click its framebuffer point.
// clang-format off
EM_JS(int, takePageEvent, (char* key, int keySize, char* code, int codeSize, int* modifiers, int* x, int* y), {
    const queue = Module.tavrelInput;
    if (!queue || queue.length === 0) return 0;
    const event = queue.shift();
    if (event.type === 'key') {
        // stringToUTF8 writes at most keySize or codeSize bytes including the terminator, so
        // longer names are cut off.
        stringToUTF8(event.key, key, keySize);
        stringToUTF8(event.code, code, codeSize);
        // HEAP32 is indexed in 4-byte words, hence the shift of the byte address.
        HEAP32[modifiers >> 2] = (event.alt ? 1 : 0) | (event.ctrl ? 2 : 0) | (event.shift ? 4 : 0);
        return 1;
    }
    if (event.type === 'click') {
        HEAP32[x >> 2] = event.x;
        HEAP32[y >> 2] = event.y;
        return 2;
    }
    if (event.type === 'wheel') return event.up ? 3 : 4;
    return -1;
});

// The array views the module's memory at rgba and is drawn at the canvas origin without scaling.
EM_JS(void, showPicture, (const uint8_t* rgba, int width, int height), {
    const canvas = Module.canvas;
    if (!canvas) return;
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
});

EM_JS(void, setWaiting, (int waiting), { Module.tavrelWaiting = waiting !== 0; });

EM_JS(void, setPageTitle, (const char* title), { document.title = UTF8ToString(title); });
// clang-format on

}  // namespace

CanvasBackend::CanvasBackend(const Framebuffer& screen)
    : screen_(screen), rgba_(static_cast<std::size_t>(Framebuffer::WIDTH) * Framebuffer::HEIGHT * 4) {}

void CanvasBackend::setTitle(const std::string& title) { setPageTitle(title.c_str()); }

void CanvasBackend::present() {
    // shownOnce_ forces the first draw even when the change count happens to match shownChange_'s
    // initial 0.
    if (shownOnce_ && shownChange_ == screen_.changeCount()) return;
    const uint8_t* source = screen_.data();
    for (std::size_t i = 0, n = rgba_.size() / 4; i < n; ++i) {
        // Only the low four bits select one of the 16 palette entries, and alpha is always opaque.
        const PaletteColor& color = EGA_PALETTE[source[i] & 15];
        rgba_[4 * i] = color.red;
        rgba_[4 * i + 1] = color.green;
        rgba_[4 * i + 2] = color.blue;
        rgba_[4 * i + 3] = 255;
    }
    showPicture(rgba_.data(), Framebuffer::WIDTH, Framebuffer::HEIGHT);
    shownChange_ = screen_.changeCount();
    shownOnce_ = true;
}

void CanvasBackend::takeEvents() {
    char key[32];
    char code[32];
    int modifiers = 0, x = 0, y = 0;
    for (;;) {
        const int kind = takePageEvent(key, sizeof key, code, sizeof code, &modifiers, &x, &y);
        if (kind == NO_INPUT) return;
        if (kind == KEY_INPUT) {
            const BrowserKeyEvent event{key, code, (modifiers & ALT) != 0, (modifiers & CTRL) != 0,
                                        (modifiers & SHIFT) != 0};
            // Keys that browserKeyCode maps to 0 are dropped.
            if (const KeyCode keyCode = browserKeyCode(event)) addKey(keyCode);
        } else if (kind == CLICK_INPUT) {
            addPointerEvent({PointerEvent::Kind::CLICK, x, y});
        } else if (kind == WHEEL_UP_INPUT || kind == WHEEL_DOWN_INPUT) {
            // Wheel events carry no point, so 0, 0 is passed.
            addPointerEvent({kind == WHEEL_UP_INPUT ? PointerEvent::Kind::WHEEL_UP : PointerEvent::Kind::WHEEL_DOWN, 0, 0});
        }
    }
}

void CanvasBackend::yieldToBrowser(int milliseconds) {
    emscripten_sleep(milliseconds);
    // The time is taken after the sleep returns, so the 30 ms interval counts from when the
    // program resumed.
    lastYield_ = emscripten_get_now();
}

bool CanvasBackend::keyWaiting() {
    // The picture is shown before yielding so the page can display a long run's progress.
    if (emscripten_get_now() - lastYield_ >= POLL_YIELD_INTERVAL_MS) {
        present();
        yieldToBrowser(0);
    }
    takeEvents();
    return keyReady();
}

KeyCode CanvasBackend::readKey() {
    takeEvents();
    while (!keyReady()) {
        present();
        // Set on every wait slice and cleared below, which also happens when a key was already
        // queued.
        setWaiting(1);
        yieldToBrowser(WAIT_SLICE_MS);
        takeEvents();
    }
    setWaiting(0);
    return takeKey();
}

}  // namespace tavrel
