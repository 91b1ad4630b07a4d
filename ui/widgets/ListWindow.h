#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/widgets/StringList.h"
#include "ui/widgets/TextWindow.h"

namespace tavrel {

// A scrolling list of text lines with an optional title line above it and a
// footer (prompt or value) line below it, and one highlighted line.
class ListWindow : public TextWindow {
public:
    ListWindow(WindowSystem& windows, const ScreenArea& area, bool clip, bool keepSaved);

    // Lines. Setting or clearing them shows them from the top.
    void setLines(std::span<const std::string_view> texts, int count = -1);
    void setLines(std::span<const std::string> texts, int count = -1);
    // Shows one more line when the window has room for it.
    void appendLine(std::string_view text);
    void replaceLine(int index, std::string_view text);
    void clearLines();
    const StringList& lines() const { return lines_; }
    int lineCount() const { return lines_.count(); }

    // An empty text means none. A title takes 3 line heights above the list
    // (1 without); a footer 3 font heights below it (2 without).
    void setTitle(std::string_view text);
    void setFooter(std::string_view text);
    const std::string& title() const { return title_; }
    const std::string& footer() const { return footer_; }
    // Draws the new footer over the old one and keeps it.
    void setFooterText(std::string_view text);

    void setHighlight(int index, int textColor, int barColor);
    int highlight() const { return highlight_; }
    int highlightText() const { return highlightText_; }
    int highlightBar() const { return highlightBar_; }

    void setLineSpacing(float spacing) { lineSpacing_ = spacing; }
    void setMargins(float left, float right) { leftMargin_ = left; rightMargin_ = right; }
    void setHeaderLines(float lines) { headerLines_ = lines; }
    void setFooterLines(float lines) { footerLines_ = lines; }

    // Computes the layout from the size of "M", clears the window, draws the
    // frame (when framed), title, footer and lines, from the top.
    void layout(bool framed, bool filled);
    // Places the window (clipping) at the area, grown to the right and
    // downwards, within the screen, as far as it takes to show every line
    // and the title whole and the prompt in the footer line. An area that
    // shows them already is kept as it is.
    void placeToShowAll(const ScreenArea& area, std::string_view prompt);
    void redrawLines();
    // Draws one shown line with the text on a bar of the colours.
    void drawLine(int index, int textColor, int barColor);
    // The screen pixels of a shown line's bar; none for a line not shown.
    std::optional<ScreenBox> lineBox(int index) const;
    // Appends a line and shows it, scrolling to the end when the window is full.
    void postLine(std::string_view text);

    // Scrolling; each returns whether the shown lines changed (and then redraws).
    bool scrollTop();
    bool scrollEnd();
    bool pageUp();   // one line of overlap
    bool pageDown();
    bool scrollUp(int count);
    bool scrollDown(int count);
    // Shows the lines from top on, as many as are visible.
    bool scrollTo(int top);
    // Told after every scroll of this window.
    void setScrollListener(std::function<void(ListWindow&)> listener) { scrollListener_ = std::move(listener); }

    int visible() const { return visible_; }
    int topIndex() const { return topIndex_; }
    int endIndex() const { return endIndex_; }
    int capacity() const { return capacity_; }
    // Longest line, title or footer.
    int maxLength() const;
    float lineHeight() const { return lineHeight_; }
    float charWidth() const { return charWidth_; }
    float firstLineY() const { return firstLineY_; }
    float textX() const { return textX_; }
    float rightX() const { return rightX_; }
    float footerLines() const { return footerLines_; }
    int listLeft() const { return listLeft_; }
    int listRight() const { return listRight_; }
    int listBottom() const { return listBottom_; }
    int listTop() const { return listTop_; }

    // World y of the base of a line at the given row of the shown lines (0 the top one).
    float lineBaseY(int row) const { return firstLineY_ - static_cast<float>(row + 1) * lineHeight_; }

private:
    // The layout of the placement: metrics, list box and capacity.
    void measure();
    // Pixels of text a line shows, from the list's left edge to the end of a
    // highlight bar.
    int lineRoom() const;
    bool showRange(int top, int end);
    void showFromTop();
    void drawLineText(int index, int color);
    // The text cut to the room between the list's left edge and the end of
    // a highlight bar, inside the frame.
    std::string_view fitted(std::string_view text);

    StringList lines_;
    int visible_ = 0;
    int topIndex_ = 0;
    int endIndex_ = 0;
    int capacity_ = 0;
    std::string title_;
    std::string footer_;
    float lineSpacing_ = 1.5f;
    float leftMargin_ = 1.5f;
    float rightMargin_ = 1.5f;
    float headerLines_ = 1.0f;
    float footerLines_ = 2.0f;
    float lineHeight_ = 0, charWidth_ = 0, firstLineY_ = 0, textX_ = 0, rightX_ = 0;
    int highlight_ = -1;
    int highlightText_ = 4;
    int highlightBar_ = 2;
    int listLeft_ = 0, listRight_ = 0, listBottom_ = 0, listTop_ = 0;
    std::function<void(ListWindow&)> scrollListener_;
};

}  // namespace tavrel
