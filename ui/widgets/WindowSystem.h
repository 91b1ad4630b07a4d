#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Keyboard.h"
#include "ui/raster/Painter.h"

namespace tavrel {

class Graphics;
class Menu;
class MessageSink;
class Viewport;

// What F1 (or another registered key) opens inside a menu: a viewer that
// runs a topic and returns the key that ended it.
struct HelpHook {
    Menu* viewer = nullptr;  // not owned; null: no help registered
    KeyCode key = 0;
    std::string topic;
};

// The state all windows share: the graphics layer they draw through, the
// window that is the current viewport, the whole-screen window, the help
// hook of menus and the first scrolled column of column panels.
class WindowSystem {
public:
    // Neither is owned. Console lines are what a text console would show.
    WindowSystem(Graphics& graphics, MessageSink& console);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    Graphics& graphics() { return graphics_; }
    MessageSink& console() { return console_; }

    // The whole screen (0, 0, 100, 100 percent, clipping on).
    Viewport& screenWindow() { return *screenWindow_; }

    // Ids are never given twice in a session, however many windows come and go.
    int64_t nextWindowId() { return ++windowCounter_; }
    // Whether the window is the current viewport and nobody changed the
    // viewport behind its back since it was made so.
    bool isActive(int64_t windowId) const;
    void setActive(int64_t windowId);
    int64_t activeWindowId() const { return activeWindowId_; }

    void registerHelp(Menu* viewer, KeyCode key) { help_.viewer = viewer; help_.key = key; }
    void setHelpTopic(std::string_view topic) { help_.topic = std::string(topic); }
    const HelpHook& help() const { return help_; }

    // First of the scrolling columns that column panels show (2 at start).
    int16_t firstScrolledColumn() const { return firstScrolledColumn_; }
    void setFirstScrolledColumn(int16_t column) { firstScrolledColumn_ = column; }

private:
    Graphics& graphics_;
    MessageSink& console_;
    int64_t windowCounter_ = 0;
    int64_t activeWindowId_ = 0;  // ids start at 1
    ViewportSettings activeViewport_;
    HelpHook help_;
    int16_t firstScrolledColumn_ = 2;
    std::unique_ptr<Viewport> screenWindow_;
};

}  // namespace tavrel
