#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "ui/widgets/Viewport.h"

namespace tavrel {

class TextWindow;
class WindowSystem;

// The four status lines of adapt mode across the top of the screen, in
// white on black. The last line, which changes after every preset, is first
// drawn over in black.
class AdaptStatusWindow {
public:
    static constexpr int LINES = 4;
    // A tenth of the screen's height, right under the menu bar's row (96 to
    // 100 percent): the bar that the main menu draws when adapt mode ends
    // leaves the lines readable.
    static constexpr ScreenArea AREA{0, 86, 100, 96};

    explicit AdaptStatusWindow(WindowSystem& windows);
    ~AdaptStatusWindow();
    AdaptStatusWindow(const AdaptStatusWindow&) = delete;
    AdaptStatusWindow& operator=(const AdaptStatusWindow&) = delete;

    void clear();
    void showLine(int line, std::string_view text);
    // The lines shown last, drawn again (after the screen was cleared).
    void redraw();

private:
    std::unique_ptr<TextWindow> window_;
    std::array<std::string, LINES> shown_;
};

}  // namespace tavrel
