/*
 * Tests ListWindow layout, scrolling and drawing, plus the StringList that holds lines. The
 * fixture puts 30 numbered lines in an area sized for ten. Each test calls layout after changing
 * lines, title or footer, before reading capacity or edges. Drawing tests find text rows through
 * lineBaseY and toPixelY, then count pixels of one colour inside rectangles to show what was
 * painted or left untouched.
 */
#include "ui/widgets/ListWindow.h"

#include <climits>
#include <string>
#include <vector>

#include "ui/raster/Painter.h"
#include "ui/widgets/StringList.h"
#include "WindowFixture.h"

namespace tavrel {
namespace {

std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

// 154 pixels high: room for ten 12-pixel lines below a one-line header and
// above a two-font-height footer space.
constexpr ScreenArea TEN_LINES{10, 50, 90, 82.25f};

class ListWindowTest : public testing::WindowTest {
protected:
    // Solid fill in colour 3 and all 30 lines, laid out before any test reads sizes or indices.
    ListWindowTest() {
        window.setFill(FILL_SOLID, 3);
        window.setLines(std::span<const std::string>(lines));
        window.layout(true, true);
    }
    std::vector<std::string> lines = numberedLines(30);
    ListWindow window{windows, TEN_LINES, true, false};
};

TEST_F(ListWindowTest, LaysOutFromTheSizeOfM) {
    ASSERT_EQ(window.height(), 154);
    // Lines are 12 pixels high and characters 8 wide, both expressed in window units through the
    // scale.
    EXPECT_FLOAT_EQ(window.lineHeight(), 12 / window.scaleY());
    EXPECT_FLOAT_EQ(window.charWidth(), 8 / window.scaleX());
    EXPECT_EQ(window.capacity(), 10);
    EXPECT_EQ(window.visible(), 10);
    EXPECT_EQ(window.topIndex(), 0);
    EXPECT_EQ(window.endIndex(), 10);
    // Pixel edges land on whole pixels and may truncate one lower.
    EXPECT_NEAR(window.listLeft(), 12, 1);  // 1.5 character widths
    EXPECT_NEAR(window.listTop(), 12, 1);   // one line height
    EXPECT_NEAR(window.listBottom(), 154 - 16, 1);

    window.setTitle("Title");
    window.setFooter("Footer");
    window.layout(true, true);
    EXPECT_EQ(window.capacity(), 7);  // (154 - 36 - 24) / 12
    EXPECT_EQ(window.maxLength(), 7);
}

TEST_F(ListWindowTest, ScrollsByPagesWithOneLineOfOverlap) {
    struct Step {
        const char* name;
        bool (ListWindow::*scroll)();
        int top, end;
    };
    // Pages keep one line of overlap: from top 0, pageDown shows 9..18, and from top 20, pageUp
    // gives 11. pageDown at the end and pageUp at the top leave the indices alone.
    static constexpr Step STEPS[] = {
        {"pageDown", &ListWindow::pageDown, 9, 19},   {"pageUp", &ListWindow::pageUp, 0, 10},
        {"scrollEnd", &ListWindow::scrollEnd, 20, 30}, {"pageDown", &ListWindow::pageDown, 20, 30},
        {"pageUp", &ListWindow::pageUp, 11, 21},      {"scrollTop", &ListWindow::scrollTop, 0, 10},
        {"pageUp", &ListWindow::pageUp, 0, 10},
    };
    for (const Step& step : STEPS) {
        SCOPED_TRACE(step.name);
        const int oldTop = window.topIndex();
        // Every scroll call returns true exactly when the top index changed.
        EXPECT_EQ((window.*step.scroll)(), oldTop != step.top);
        EXPECT_EQ(window.topIndex(), step.top);
        EXPECT_EQ(window.endIndex(), step.end);
    }
    // Asking for 25 stops at top 20, the last full page of 30 lines.
    window.scrollDown(25);
    EXPECT_EQ(window.topIndex(), 20);
    window.scrollUp(3);
    EXPECT_EQ(window.topIndex(), 17);
    EXPECT_EQ(window.endIndex(), 27);
    // A negative amount scrolls nowhere and returns false.
    EXPECT_FALSE(window.scrollDown(-4));
    // INT_MAX clamps to the end without overflowing.
    EXPECT_TRUE(window.scrollDown(INT_MAX));
    EXPECT_EQ(window.endIndex(), 30);
    EXPECT_TRUE(window.scrollUp(INT_MAX));
    EXPECT_EQ(window.topIndex(), 0);
    // Already at the top, INT_MIN moves nothing.
    EXPECT_FALSE(window.scrollUp(INT_MIN));
}

TEST_F(ListWindowTest, DrawsTheHighlightedLineOnItsBarAndScrollsItAwayCleanly) {
    window.setHighlight(2, 4, 2);
    window.redrawLines();
    const int left = window.left(), top = window.top();
    const int base = top + window.toPixelY(window.lineBaseY(2));
    EXPECT_GT(count(2, left + 6, base - 11, window.right() - 6, base + 2), 0);
    // More than 8 pixels of colour 4 lie on the bar's text rows.
    EXPECT_GT(count(4, left + 12, base - 8, window.right() - 12, base), 8);
    const int baseAbove = top + window.toPixelY(window.lineBaseY(1));
    EXPECT_EQ(count(2, left, top, window.right(), baseAbove), 0);  // the line above keeps its bottom row

    window.pageDown();  // line 2 leaves the window, margins included
    // Neither colour remains anywhere in the window after the scroll.
    EXPECT_EQ(count(2, left, top, window.right(), window.bottom()), 0);
    EXPECT_EQ(count(4, left, top, window.right(), window.bottom()), 0);
}

TEST_F(ListWindowTest, TheHighlightBarLeavesTheDescendersOfTheLineAbove) {
    // Every line has descenders, which reach the baseline row checked below.
    lines.assign(12, "gjpqy gjpqy");
    window.setLines(std::span<const std::string>(lines));
    window.layout(true, true);
    const int top = window.top();
    const int aboveBase = top + window.toPixelY(window.lineBaseY(3));
    auto lineAbove = [&] {
        std::vector<uint8_t> rows;
        for (int y = aboveBase - 8; y <= aboveBase; ++y)
            for (int x = window.left(); x <= window.right(); ++x) rows.push_back(screen.pixel(x, y));
        return rows;
    };
    const auto before = lineAbove();
    // The baseline row must hold descender pixels, or the comparison below would show nothing.
    ASSERT_GT(count(window.textColor(), window.left(), aboveBase, window.right(), aboveBase), 0);  // descenders
    window.setHighlight(4, 4, 2);
    window.drawLine(4, 4, 2);
    EXPECT_TRUE(lineAbove() == before);
}

TEST_F(ListWindowTest, LinesTitleAndFooterTooLongAreCutInsideTheFrame) {
    // A 200-character line, plus a title and a footer of 120 characters each, all wider than the
    // window.
    lines = {std::string(200, 'W'), "short"};
    window.setLines(std::span<const std::string>(lines));
    window.setTitle(std::string(120, 'T'));
    window.setFooter(std::string(120, 'F'));
    window.setTextStyle(14, TEXT_HORIZONTAL, FONT_BITMAP, 1);
    window.setFrame(LINE_SOLID, 1, 15);
    window.layout(true, true);
    const int left = window.left(), right = window.left() + window.width();
    const int top = window.top(), bottom = window.top() + window.height();
    EXPECT_EQ(count(15, right, top, right, bottom), bottom - top + 1);  // the frame line is whole
    EXPECT_EQ(count(14, right - 1, top, right, bottom), 0);           // no text reaches it
    EXPECT_GT(count(14, left, top, right, bottom), 0);
    window.setHighlight(0, 4, 2);
    window.drawLine(0, 4, 2);
    // Redrawing the first line highlighted still leaves the right frame column whole.
    EXPECT_EQ(count(15, right, top, right, bottom), bottom - top + 1);
}

TEST_F(ListWindowTest, PostedLinesScrollIntoViewOnceTheWindowIsFull) {
    window.clearLines();
    // The list is emptied and laid out again, so postLine starts from nothing.
    window.layout(true, true);
    for (int i = 0; i < 10; ++i) window.postLine("message " + std::to_string(i));
    EXPECT_EQ(window.visible(), 10);
    EXPECT_EQ(window.topIndex(), 0);
    EXPECT_EQ(window.endIndex(), 10);
    // The eleventh post scrolls one line, so the newest post stays in view.
    window.postLine("newest");
    EXPECT_EQ(window.topIndex(), 1);
    EXPECT_EQ(window.endIndex(), 11);
    const int base = window.top() + window.toPixelY(window.lineBaseY(9));
    EXPECT_GT(count(window.textColor(), window.left(), base - 8, window.right(), base), 8);
}

TEST_F(ListWindowTest, FooterTextIsReplacedWithoutTraces) {
    window.setFooter("XXXXXXXX");
    window.layout(true, true);
    // The row checked for leftover footer pixels lies half a line height below the window top.
    const int base = window.top() + window.toPixelY(window.lineHeight() / 2);
    const int row[] = {window.left() + 12, base - 8, window.right() - 4, base};
    window.setFooterText("");
    // Empty footer text must erase the eight X's, not just draw nothing over them.
    EXPECT_EQ(count(window.textColor(), row[0], row[1], row[2], row[3]), 0);
}

TEST(StringListTest, KeepsCopiesAndTheLongestLength) {
    StringList list;
    std::string text = "abc";
    // add keeps a copy, so changing text afterwards leaves the entry "abc".
    list.add(text);
    text = "changed";
    EXPECT_EQ(list[0], "abc");
    list.add("abcdef");
    // Index 7 is past the two entries, so this replace changes nothing.
    list.replace(0, "a");
    list.replace(7, "ignored");
    EXPECT_EQ(list.count(), 2);
    // 6 comes from "abcdef", which is still present.
    EXPECT_EQ(list.maxLength(), 6);
    const std::string_view texts[] = {"one", "three", "", "after the end"};
    // Without a count, set stops at the first empty string: two entries, the longest "three" at 5.
    list.set(texts);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.maxLength(), 5);
    // A count of 4 takes the empty string and the entry after it too.
    list.set(texts, 4);
    EXPECT_EQ(list.count(), 4);
    list.clear();
    // clear resets the longest length to 0.
    EXPECT_EQ(list.maxLength(), 0);
}

}  // namespace
}  // namespace tavrel
