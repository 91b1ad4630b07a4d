/*
 * Tests the backend layer: kinds by name, the canvas backend's refusal outside the browser build,
 * the headless backend when its keys run out, SDL key and window-key mapping, and a real SDL
 * window. Pointer events are queued with the keys and turned into keys by the PointerTargets on
 * offer at read time. The SDL window test runs against a private Xvfb server started by
 * VirtualDisplay, and every test that starts SDL's video runs in an EXPECT_EXIT child. That child
 * reports its first mismatch as text on stderr and exits 1, or exits 0 when all checks pass.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/KeyCodes.h"
#include "core/ProgramEnd.h"
#include "ui/backends/Backend.h"
#include "ui/backends/HeadlessBackend.h"
#include "ui/backends/SdlKeyMap.h"
#include "ui/raster/Framebuffer.h"

namespace tavrel {
namespace {

// Names match case-sensitively: "SDL" and the empty name give a result that tests false.
TEST(BackendTest, KindsByName) {
    EXPECT_EQ(backendKindByName("sdl"), BackendKind::SDL);
    EXPECT_EQ(backendKindByName("headless"), BackendKind::HEADLESS);
    EXPECT_EQ(backendKindByName("canvas"), BackendKind::CANVAS);
    EXPECT_FALSE(backendKindByName("SDL"));
    EXPECT_FALSE(backendKindByName(""));
}

// createBackend gives a result that tests false and fills error; the exact wording is part of the
// contract.
TEST(BackendTest, TheCanvasExistsOnlyInTheBrowserBuild) {
    Framebuffer screen;
    std::string error;
    EXPECT_FALSE(createBackend(BackendKind::CANVAS, screen, error));
    EXPECT_EQ(error, "the canvas backend exists only in the browser build");
}

// With an end action set, present() and keyWaiting() end nothing. The first readKey() with no keys
// calls the action once with KEYS_EXHAUSTED, and because the action returned, readKey() gives 27.
TEST(BackendTest, HeadlessHasNoKeysAndEndsTheInputWhenOneIsNeeded) {
    Framebuffer screen;
    std::string error;
    auto backend = createBackend(BackendKind::HEADLESS, screen, error);
    ASSERT_TRUE(backend);
    std::vector<InputEnd> ends;
    backend->setInputEndAction([&](InputEnd reason) { ends.push_back(reason); });
    backend->present();
    EXPECT_FALSE(backend->keyWaiting());
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(backend->readKey(), 27);  // the action returned: Esc stands in
    EXPECT_EQ(ends, std::vector<InputEnd>{InputEnd::KEYS_EXHAUSTED});
}

// Without an end action, readKey() throws ProgramEnd with status 0. If it returns instead, FAIL()
// marks the test failed.
TEST(BackendTest, HeadlessWithoutAnActionUnwindsWithTheNoMoreKeysLine) {
    Framebuffer screen;
    std::string error;
    auto backend = createBackend(BackendKind::HEADLESS, screen, error);
    ASSERT_TRUE(backend);
    try {
        backend->readKey();
        FAIL() << "reading a key did not end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status(), 0);
        EXPECT_EQ(end.message(), NO_MORE_KEYS_MESSAGE);
        EXPECT_TRUE(end.message().starts_with("no more keys: "));
    }
}

// Why the window backend did not refuse the driver, or "" when it did: with
// the driver's name in the reason, SDL's video left stopped.
std::string refusalOfDriver(const char* driver) {
    // Overwrite is 1, so this driver is used whatever the surrounding environment sets.
    setenv("SDL_VIDEODRIVER", driver, 1);
    Framebuffer screen;
    std::string error;
    // A backend that was created counts as the failure here.
    if (createBackend(BackendKind::SDL, screen, error)) return "a window backend on a driver that shows nothing";
    // The reason must quote the driver, e.g. contain "dummy" inside double quotes.
    if (error.find(std::string("\"") + driver + "\"") == std::string::npos) return "the reason names no driver: " + error;
    // SDL_WasInit is nonzero when the video subsystem is still initialised after the refusal.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return "SDL's video was left running";
    return "";
}

// Drivers that start but show nothing are no display. In a child process,
// as the window test: SDL's system libraries keep allocations to the end.
TEST(BackendTest, SdlRefusesVideoDriversThatShowNothing) {
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        // stderr is flushed before _exit because _exit does not flush stdio buffers. The expected
        // pattern "" matches any output, so only the exit code decides.
        EXPECT_EXIT(
            {
                const std::string failure = refusalOfDriver(driver);
                if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
                std::fflush(stderr);
                _exit(failure.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// Each case pairs an SDL key and modifier mask with the code sdlKeyCode must give; 0 means no
// code. F1 to F10 run 128 to 137, Shift-F1 is 153, Ctrl-F1 163, and F12 and PrintScreen share 183.
// Right-hand modifiers count too: right Ctrl with Left gives 184.
TEST(BackendTest, SdlKeysMapToTheProgramsKeyCodes) {
    struct Case {
        SDL_Keycode key;
        uint16_t modifiers;
        int expected;
    };
    static constexpr Case CASES[] = {
        {SDLK_F1, KMOD_NONE, 128},     {SDLK_F10, KMOD_NONE, 137},    {SDLK_F1, KMOD_LSHIFT, 153},
        {SDLK_F1, KMOD_LCTRL, 163},    {SDLK_F10, KMOD_LALT, 182},    {SDLK_PRINTSCREEN, KMOD_NONE, 183},
        {SDLK_F12, KMOD_NONE, 183},    {SDLK_HOME, KMOD_NONE, 140},   {SDLK_UP, KMOD_NONE, 141},
        {SDLK_PAGEUP, KMOD_NONE, 142}, {SDLK_LEFT, KMOD_NONE, 144},   {SDLK_RIGHT, KMOD_NONE, 146},
        {SDLK_END, KMOD_NONE, 148},    {SDLK_DOWN, KMOD_NONE, 149},   {SDLK_PAGEDOWN, KMOD_NONE, 150},
        {SDLK_LEFT, KMOD_RCTRL, 184},  {SDLK_PAGEUP, KMOD_LCTRL, 201}, {SDLK_HOME, KMOD_LCTRL, 188},
        {SDLK_q, KMOD_LALT, 216},      {SDLK_p, KMOD_LALT, 225},      {SDLK_a, KMOD_LALT, 230},
        {SDLK_l, KMOD_LALT, 238},      {SDLK_z, KMOD_LALT, 244},      {SDLK_m, KMOD_LALT, 250},
        {SDLK_a, KMOD_LCTRL, 1},       {SDLK_z, KMOD_LCTRL, 26},      {SDLK_2, KMOD_LCTRL, 203},
        {SDLK_MINUS, KMOD_LALT, 199},  {SDLK_EQUALS, KMOD_LALT, 200}, {SDLK_TAB, KMOD_LSHIFT, 215},
        {SDLK_TAB, KMOD_NONE, 9},      {SDLK_RETURN, KMOD_NONE, 13},  {SDLK_ESCAPE, KMOD_NONE, 27},
        {SDLK_BACKSPACE, KMOD_NONE, 8}, {SDLK_BACKSPACE, KMOD_LCTRL, 127},
        {SDLK_a, KMOD_NONE, 0},        {SDLK_a, KMOD_LSHIFT, 0},      {SDLK_1, KMOD_NONE, 0},  // typed text
        {SDLK_F11, KMOD_NONE, 0},      {SDLK_F11, KMOD_LSHIFT, 0},
    };
    for (const Case& c : CASES) {
        // Each failing case is labelled with the key's name and its modifier mask.
        SCOPED_TRACE(::testing::Message() << SDL_GetKeyName(c.key) << " modifiers " << c.modifiers);
        EXPECT_EQ(sdlKeyCode(c.key, c.modifiers), c.expected);
    }
    // One printable ASCII character gives its own code; a two-byte UTF-8 character or empty text
    // gives 0.
    EXPECT_EQ(sdlTextKeyCode("a"), 'a');
    EXPECT_EQ(sdlTextKeyCode("~"), '~');
    EXPECT_EQ(sdlTextKeyCode("\xc3\xa9"), 0);  // not ASCII
    EXPECT_EQ(sdlTextKeyCode(""), 0);
}

// F11, or Alt with Return or keypad Enter (either Alt), gives FULLSCREEN, and Shift-F11 gives
// SCALE_MODE. Adding Ctrl, or any other key, gives NONE, so those presses stay with the program.
TEST(BackendTest, TheWindowTakesFullscreenAndScaleKeysForItself) {
    struct Case {
        SDL_Keycode key;
        uint16_t modifiers;
        WindowKey expected;
    };
    static constexpr Case CASES[] = {
        {SDLK_F11, KMOD_NONE, WindowKey::FULLSCREEN},   {SDLK_RETURN, KMOD_LALT, WindowKey::FULLSCREEN},
        {SDLK_KP_ENTER, KMOD_RALT, WindowKey::FULLSCREEN}, {SDLK_F11, KMOD_RSHIFT, WindowKey::SCALE_MODE},
        {SDLK_RETURN, KMOD_NONE, WindowKey::NONE},      {SDLK_RETURN, KMOD_LALT | KMOD_LCTRL, WindowKey::NONE},
        {SDLK_F11, KMOD_LCTRL, WindowKey::NONE},        {SDLK_F10, KMOD_NONE, WindowKey::NONE},
        {SDLK_F12, KMOD_NONE, WindowKey::NONE},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(::testing::Message() << SDL_GetKeyName(c.key) << " modifiers " << c.modifiers);
        EXPECT_EQ(sdlWindowKey(c.key, c.modifiers), c.expected);
    }
}

// Pointer events wait in turn with the keys and become keys by the targets
// on offer when their turn comes, not when they arrived.
TEST(BackendTest, HeadlessTakesPointerEventsAsTheKeysOfferedWhenTheirTurnComes) {
    // The backend keeps a pointer to offered, and the test reassigns offered in place, so targets
    // are read at readKey() time.
    HeadlessBackend backend;
    PointerTargets offered;
    backend.setPointerTargets(&offered);
    backend.addPointerEvent({PointerEvent::Kind::CLICK, 5, 5});
    backend.addPointerEvent({PointerEvent::Kind::CLICK, 600, 400});
    backend.addPointerEvent({PointerEvent::Kind::WHEEL_UP, 0, 0});
    // The area is set after the events were queued; (5,5) lies inside 0..9, so the first click
    // gives 'R'.
    offered.addArea(0, 0, 9, 9, {'R'});
    offered.setElsewhere({KEY_ESC, 'H'});
    ASSERT_TRUE(backend.keyWaiting());
    EXPECT_EQ(backend.readKey(), 'R');
    // The click at (600,400) hits no area and gives the elsewhere keys one by one. The wheel has
    // no wheel keys and gives nothing, and with no action the empty queue throws.
    offered = PointerTargets();  // the next screen offers only the elsewhere keys
    offered.setElsewhere({KEY_ESC, 'H'});
    EXPECT_EQ(backend.readKey(), KEY_ESC);
    EXPECT_EQ(backend.readKey(), 'H');
    EXPECT_FALSE(backend.keyWaiting());  // the wheel means nothing here and is gone
    EXPECT_THROW(backend.readKey(), ProgramEnd);
}

// An X server of our own for the test: Xvfb picks a free display number and
// writes it to a pipe.
class VirtualDisplay {
public:
    // On any failure display_ stays empty, which the test takes as a reason to skip.
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        // The child keeps only the write end and hands its number to -displayfd; exit code 127
        // means exec failed.
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent closes its write end, so read() sees end of file once Xvfb's copy closes.
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        pollfd ready{fds[0], POLLIN, 0};
        std::string number;
        char c;
        while (poll(&ready, 1, 5000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    // SIGTERM then waitpid, so the server is reaped before the test ends.
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Opens the window, feeds it events and checks what arrives; returns the
// first mismatch, or an empty text.
std::string exerciseSdlBackend() {
    Framebuffer screen;
    std::string error;
    auto backend = createBackend(BackendKind::SDL, screen, error);
    if (!backend) return "no window: " + error;
    std::vector<InputEnd> ends;
    backend->setInputEndAction([&](InputEnd reason) { ends.push_back(reason); });
    // The window is looked up by ID 1, the ID the test expects for the backend's window in this
    // fresh child.
    SDL_Window* window = SDL_GetWindowFromID(1);
    if (window == nullptr || std::string(SDL_GetWindowTitle(window)) != "Tavrel") return "no window titled Tavrel";
    int width, height;
    SDL_GetWindowSize(window, &width, &height);
    // The largest 4:3 size on the 1280x1024 screen, which has no window manager.
    if (width != 1280 || height != 960) return "window not 1280x960";
    backend->setTitle("Tavrel - heating.sys");
    if (std::string(SDL_GetWindowTitle(window)) != "Tavrel - heating.sys") return "the title did not change";

    screen.setPixel(0, 0, 15);
    backend->present();
    // push hands SDL a copy of each event. keyPress fills only the key's symbol and modifiers.
    const auto push = [](SDL_Event event) { SDL_PushEvent(&event); };
    const auto keyPress = [](SDL_Keycode key, uint16_t modifiers) {
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.keysym.sym = key;
        press.key.keysym.mod = modifiers;
        return press;
    };
    // Order is kept: the F1 press gives 128 before the typed 'x', and then nothing is waiting.
    push(keyPress(SDLK_F1, KMOD_NONE));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = 'x';
    push(text);
    if (!backend->keyWaiting()) return "no key waiting";
    if (backend->readKey() != 128) return "F1 did not arrive as 128";
    if (backend->readKey() != 'x') return "typed x did not arrive";
    if (backend->keyWaiting()) return "a key too many";

    // The window's own keys stay with the window.
    push(keyPress(SDLK_F11, KMOD_LSHIFT));
    // Each of the window's keys is sent twice, and keyWaiting() must still be false after all
    // four.
    push(keyPress(SDLK_F11, KMOD_LSHIFT));
    push(keyPress(SDLK_RETURN, KMOD_LALT));
    push(keyPress(SDLK_RETURN, KMOD_LALT));
    if (backend->keyWaiting()) return "a window key reached the program";

    // The window shows the framebuffer twice its size: window point (31, 31)
    // is framebuffer pixel (15, 15).
    PointerTargets targets;
    // The area covers framebuffer 10..20 on both axes, and the click at window (31,31) lands at
    // (15,15).
    targets.addArea(10, 10, 20, 20, {'M'});
    targets.setWheel({KEY_UP}, {KEY_DOWN});
    backend->setPointerTargets(&targets);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 31;
    click.button.y = 31;
    push(click);
    // Window x 300 is framebuffer x 150, outside the area; no elsewhere keys are set, so it gives
    // no key.
    click.button.x = 300;  // on no area
    push(click);
    SDL_Event turn{};
    turn.type = SDL_MOUSEWHEEL;
    // A wheel y of -1 in the normal direction is the turn towards the user, taken as the down
    // wheel key.
    turn.wheel.y = -1;
    turn.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(turn);
    // The window size is reported because the click's framebuffer position depends on it.
    if (const KeyCode key = backend->readKey(); key != 'M') {
        SDL_GetWindowSize(window, &width, &height);
        return "a click on an area did not give its key but " + std::to_string(key) + " in a window of " +
               std::to_string(width) + "x" + std::to_string(height);
    }
    if (backend->readKey() != KEY_DOWN) return "the wheel turned towards the user did not give Down";
    if (backend->keyWaiting()) return "a key too many after the pointer";

    // The quit event gives Alt-Q without ending the input. Only the next read, with nothing
    // queued, calls the action with WINDOW_CLOSED and gets 27.
    push(SDL_Event{SDL_QUIT});
    if (backend->readKey() != KEY_ALT_Q) return "closing did not type Alt-Q";
    if (!ends.empty()) return "closing ended the input before Alt-Q was read";
    if (backend->readKey() != 27) return "a key after the closing's Alt-Q did not end the input";
    if (ends != std::vector<InputEnd>{InputEnd::WINDOW_CLOSED}) return "closing did not end the input";
    return "";
}

// The test skips without Xvfb. DISPLAY and the driver are set before EXPECT_EXIT forks, so the
// child inherits them.
TEST(BackendTest, SdlWindowDeliversKeysAndReportsItsClosing) {
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // In a child process that ends without exit handlers: the X and D-Bus
    // libraries keep a few allocations to the end, which the leak checker
    // would blame on the test.
    EXPECT_EXIT(
        {
            std::string failure = exerciseSdlBackend();
            if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
            std::fflush(stderr);
            _exit(failure.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tavrel
