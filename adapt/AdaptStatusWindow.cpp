/*
 * Draws the four adapt status lines into one text window and remembers the text of each, so a line
 * can be blacked out before it is replaced and all can be drawn again.
 */
#include "adapt/AdaptStatusWindow.h"

#include "ui/raster/Graphics.h"
#include "ui/widgets/TextWindow.h"
#include "ui/widgets/WindowSystem.h"

namespace tavrel {

namespace {

constexpr int WHITE = 15;
constexpr int BLACK = 0;
constexpr float LEFT_MARGIN = 0.5f;
// Bottom of each line's text in the window's world (0 to 100).
constexpr std::array<float, AdaptStatusWindow::LINES> LINE_Y = {77, 54, 31, 8};

}  // namespace

AdaptStatusWindow::AdaptStatusWindow(WindowSystem& windows)
    : window_(std::make_unique<TextWindow>(windows, AREA, true, false)) {
    window_->setTextStyle(WHITE, TEXT_HORIZONTAL, FONT_BITMAP, 1);
    window_->setFill(FILL_SOLID, BLACK);
}

AdaptStatusWindow::~AdaptStatusWindow() = default;

void AdaptStatusWindow::clear() {
    window_->clear(false);
    shown_ = {};
}

void AdaptStatusWindow::showLine(int line, std::string_view text) {
    if (line < 0 || line >= LINES) return;
    std::string& shown = shown_[static_cast<std::size_t>(line)];
    const float y = LINE_Y[static_cast<std::size_t>(line)];
    // The last line is drawn in place without clearing, so its previous text is first drawn in
    // black to erase it; the other lines are drawn over whatever they show.
    if (line == LINES - 1 && !shown.empty()) {
        window_->drawStyledText(LEFT_MARGIN, y, shown, BLACK, TEXT_HORIZONTAL, FONT_BITMAP, 1);
    }
    window_->drawText(LEFT_MARGIN, y, text);
    shown = text;
}

void AdaptStatusWindow::redraw() {
    // The texts are copied first because clear empties shown_, and showLine fills it again.
    const std::array<std::string, LINES> lines = shown_;
    clear();
    for (int line = 0; line < LINES; ++line) showLine(line, lines[static_cast<std::size_t>(line)]);
}

}  // namespace tavrel
