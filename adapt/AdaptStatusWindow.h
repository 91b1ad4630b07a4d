#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace tavrel {

class TextWindow;
class WindowSystem;

// The four status lines of adapt mode across the top of the screen (90 to
// 100 percent of its height), in white on black. The last line, which
// changes after every preset, is first drawn over in black.
class AdaptStatusWindow {
public:
    static constexpr int LINES = 4;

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
