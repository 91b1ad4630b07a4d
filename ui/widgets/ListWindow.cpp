/*
 * Shows a slice [topIndex_, endIndex_) of the lines in lines_, at most visible_ of them, and
 * visible_ never exceeds the capacity that measure derives from the size of "M". Positions are
 * world units from 0 to 100 across the window with y rising upwards. For bars and boxes they are
 * turned into window pixels, where y grows downwards. layout measures and redraws everything from
 * the top, while each scroll method only computes a new range and passes it to showRange, which
 * redraws and calls the scroll listener.
 */
#include "ui/widgets/ListWindow.h"

#include <algorithm>
#include <cmath>

#include "ui/raster/Graphics.h"
#include "ui/raster/PixelMath.h"

namespace tavrel {

ListWindow::ListWindow(WindowSystem& windows, const ScreenArea& area, bool clip, bool keepSaved)
    : TextWindow(windows, area, clip, keepSaved) {}

// capacity_ stays 0 until measure runs, so lines set before the first layout show none until
// layout calls this again.
void ListWindow::showFromTop() {
    visible_ = std::min(capacity_, lines_.count());
    topIndex_ = 0;
    endIndex_ = visible_;
}

void ListWindow::setLines(std::span<const std::string_view> texts, int count) {
    lines_.set(texts, count);
    showFromTop();
}

void ListWindow::setLines(std::span<const std::string> texts, int count) {
    lines_.set(texts, count);
    showFromTop();
}

// endIndex_ is left as it is: the new line is counted but drawn only by a later scroll, layout or
// postLine.
void ListWindow::appendLine(std::string_view text) {
    lines_.add(text);
    if (visible_ < capacity_) ++visible_;
}

void ListWindow::replaceLine(int index, std::string_view text) { lines_.replace(index, text); }

void ListWindow::clearLines() {
    lines_.clear();
    showFromTop();
}

int ListWindow::maxLength() const {
    return std::max({lines_.maxLength(), static_cast<int>(title_.size()), static_cast<int>(footer_.size())});
}

// Overrides any earlier setHeaderLines, so a custom header height must be set after the title.
void ListWindow::setTitle(std::string_view text) {
    title_ = std::string(text);
    headerLines_ = title_.empty() ? 1.0f : 3.0f;
}

void ListWindow::setFooter(std::string_view text) {
    footer_ = std::string(text);
    footerLines_ = footer_.empty() ? 2.0f : 3.0f;
}

// Erases the old footer by drawing it again in the background colour. It needs a prior layout to
// set textX_ and lineHeight_.
void ListWindow::setFooterText(std::string_view text) {
    const float y = lineHeight_ / 2;
    if (!footer_.empty()) drawStyledText(textX_, y, fitted(footer_), background(), direction(), font(), charSize());
    footer_ = std::string(text);
    drawText(textX_, y, fitted(footer_));
}

void ListWindow::setHighlight(int index, int textColor, int barColor) {
    highlight_ = index;
    highlightText_ = textColor;
    highlightBar_ = barColor;
}

void ListWindow::measure() {
    lineHeight_ = textHeightWorld("M") * lineSpacing_;
    charWidth_ = textWidthWorld("M");
    firstLineY_ = 100 - lineHeight_ * headerLines_;
    const float bottomLimit = lineHeight_ * footerLines_ / lineSpacing_;
    textX_ = charWidth_ * leftMargin_;
    rightX_ = 100 - charWidth_ * rightMargin_;
    listLeft_ = toPixelX(textX_);
    listRight_ = toPixelX(rightX_);
    listTop_ = toPixelY(firstLineY_);
    listBottom_ = toPixelY(bottomLimit);
    // For example, "M" 4 units high with spacing 1.5, a 3-line header and a 2-line footer gives
    // lineHeight_ 6 and firstLineY_ 82. The bottom limit is 6 × 2 / 1.5 = 8, measured in font
    // heights rather than line heights. Capacity is (82 − 8) / 6 = 12.33, cut to 12.
    capacity_ = 0;
    if (lineHeight_ > 0) {
        const float fits = (firstLineY_ - bottomLimit) / lineHeight_;
        capacity_ = std::max(0, static_cast<int>(truncToInt16(fits)));
    }
}

void ListWindow::layout(bool framed, bool filled) {
    if (!activate() && !placed()) return;
    measure();
    clear(false);
    if (framed) drawFrame(filled);
    if (!title_.empty()) drawText(textX_, firstLineY_ + lineHeight_, fitted(title_));
    if (!footer_.empty()) drawText(textX_, lineHeight_ / 2, fitted(footer_));
    showFromTop();
    redrawLines();
}

// The bar runs listLeft_ / 2 past listRight_, so with listLeft_ 10 and listRight_ 200 a line has
// 195 pixels.
int ListWindow::lineRoom() const { return listRight_ + listLeft_ / 2 - listLeft_; }

void ListWindow::placeToShowAll(const ScreenArea& wanted, std::string_view prompt) {
    Graphics& g = graphics();
    ScreenArea area = wanted;
    // Pixel truncation may leave a pixel short: a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        place(area, true);
        if (!placed()) return;
        measure();
        applyTextStyle();
        int widest = g.textWidth(title_);
        for (const std::string& line : lines_.items()) widest = std::max(widest, g.textWidth(line));
        // Missing width is the larger of two amounts: how far the widest line or title exceeds
        // lineRoom, and how far the prompt, started at listLeft_, exceeds the window width.
        const int missingWidth = std::max(widest - lineRoom(), listLeft_ + g.textWidth(prompt) - width());
        const int missingRows = lines_.count() - capacity_;
        if (missingWidth <= 0 && missingRows <= 0) return;
        const ScreenArea before = area;
        const float pixelsPerPercentX = g.maxX() / 100.0f, pixelsPerPercentY = g.maxY() / 100.0f;
        // For example, maxX 640 gives 6.4 pixels per percent, so 12 missing pixels widen the area
        // by 13 / 6.4 ≈ 2.03 percent.
        if (missingWidth > 0) area.right += static_cast<float>(missingWidth + 1) / pixelsPerPercentX;
        if (missingRows > 0) {
            const float rowPixels = lineHeight_ * std::fabs(scaleY());
            area.bottom -= (static_cast<float>(missingRows) * rowPixels + 1) / pixelsPerPercentY;
        }
        // Kept on the screen: a window too wide for its place moves left.
        if (area.right > 100) {
            area.left = std::max(0.0f, area.left - (area.right - 100));
            area.right = 100;
        }
        area.bottom = std::max(0.0f, area.bottom);
        // If nothing changed, the screen edges stop any further growth.
        if (area.left == before.left && area.right == before.right && area.bottom == before.bottom) return;
    }
    // After the fourth round, the last grown area is placed without another check.
    place(area, true);
}

void ListWindow::redrawLines() {
    activate();
    Graphics& g = graphics();
    // The box reaches as far as a highlight bar does.
    g.setFillStyle(FILL_SOLID, background());
    // Clears every shown row at once before the lines are drawn over it.
    g.drawBar(listLeft_ / 2, listBottom_, listRight_ + listLeft_ / 2, listTop_, 0, false);
    for (int i = topIndex_; i < endIndex_; ++i) {
        if (i == highlight_)
            drawLine(i, highlightText_, highlightBar_);
        else
            drawLineText(i, textColor());
    }
}

void ListWindow::drawLine(int index, int textColor, int barColor) {
    if (index < topIndex_ || index >= endIndex_) return;
    activate();
    Graphics& g = graphics();
    const int row = index - topIndex_;
    const int base = toPixelY(lineBaseY(row));
    // From 2 pixels below the base up to just below the base of the line
    // above: the descenders of that line stay.
    const int top = toPixelY(lineBaseY(row - 1)) + 1;
    g.setFillStyle(FILL_SOLID, barColor);
    g.drawBar(listLeft_ / 2, base + 2, listRight_ + listLeft_ / 2, top, 0, false);
    drawLineText(index, textColor);
}

// Returns the same box as drawLine's bar, moved by the window's screen position.
std::optional<ScreenBox> ListWindow::lineBox(int index) const {
    if (index < topIndex_ || index >= endIndex_) return std::nullopt;
    const int row = index - topIndex_;
    const ScreenBox window = screenBox();
    return ScreenBox{window.left + listLeft_ / 2, window.top + toPixelY(lineBaseY(row - 1)) + 1,
                    window.left + listRight_ + listLeft_ / 2, window.top + toPixelY(lineBaseY(row)) + 2};
}

void ListWindow::drawLineText(int index, int color) {
    drawStyledText(textX_, lineBaseY(index - topIndex_), fitted(lines_[index]), color, direction(), font(), charSize());
}

std::string_view ListWindow::fitted(std::string_view text) {
    if (direction() != TEXT_HORIZONTAL || listRight_ <= listLeft_) return text;  // not laid out yet
    return fittingText(text, lineRoom());
}

void ListWindow::postLine(std::string_view text) {
    appendLine(text);
    const int last = lines_.count() - 1;
    if (last >= topIndex_ + visible_) {
        scrollEnd();
        return;
    }
    endIndex_ = std::max(endIndex_, last + 1);
    drawLine(last, textColor(), background());
}

bool ListWindow::showRange(int top, int end) {
    // An unchanged range draws nothing and does not call the listener.
    if (top == topIndex_ && end == endIndex_) return false;
    topIndex_ = top;
    endIndex_ = end;
    redrawLines();
    if (scrollListener_) scrollListener_(*this);
    return true;
}

bool ListWindow::scrollTop() { return showRange(0, std::min(visible_, lines_.count())); }

bool ListWindow::scrollEnd() {
    const int n = lines_.count();
    return showRange(std::max(0, n - visible_), n);
}

bool ListWindow::pageUp() {
    const int top = std::max(0, topIndex_ - visible_ + 1);
    return showRange(top, std::min(top + visible_, lines_.count()));
}

bool ListWindow::pageDown() {
    // Never moves back: endIndex_ 21 and visible_ 10 give end 30 and top 20. At the end of the
    // list the range stays where it is.
    const int end = std::max(endIndex_, std::min(endIndex_ + visible_ - 1, lines_.count()));
    return showRange(std::max(0, end - visible_), end);
}

bool ListWindow::scrollUp(int count) {
    // 64-bit sums keep a huge count from overflowing, and a negative count scrolls nothing.
    const int top = static_cast<int>(std::max<int64_t>(0, int64_t{topIndex_} - std::max(0, count)));
    return showRange(top, std::min(top + visible_, lines_.count()));
}

bool ListWindow::scrollDown(int count) {
    const int end = static_cast<int>(std::min<int64_t>(int64_t{endIndex_} + std::max(0, count), lines_.count()));
    return showRange(std::max(0, end - visible_), end);
}

bool ListWindow::scrollTo(int top) {
    top = std::clamp(top, 0, std::max(0, lines_.count() - visible_));
    return showRange(top, std::min(top + visible_, lines_.count()));
}

}  // namespace tavrel
