#pragma once

#include <memory>

namespace tavrel {

class DialogServices;
class Framebuffer;
class Graphics;
class HeadlessBackend;
class MessageSink;
class MonitorScreen;
class WindowSystem;
struct Settings;

// The screen side of run control for a run with no display and no keys (a
// batch tool, a benchmark, a test): a framebuffer nobody sees, graphics
// over a headless backend, the dialog services and the monitor's screen.
class OffscreenShell {
public:
    // Neither is owned; console lines are what a text console would show.
    OffscreenShell(MessageSink& console, const Settings& settings);
    ~OffscreenShell();
    OffscreenShell(const OffscreenShell&) = delete;
    OffscreenShell& operator=(const OffscreenShell&) = delete;

    Graphics& graphics() { return *graphics_; }
    DialogServices& dialogs() { return *dialogs_; }
    MonitorScreen& monitor() { return *monitor_; }

private:
    std::unique_ptr<Framebuffer> framebuffer_;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<WindowSystem> windows_;
    std::unique_ptr<DialogServices> dialogs_;
    std::unique_ptr<MonitorScreen> monitor_;
};

}  // namespace tavrel
