/*
 * Tests Painter's line drawing: style patterns, thickness, endpoints, clipping of far endpoints,
 * the current position and viewports. rowPicture and columnPicture turn a run of pixels into '#'
 * and '.', so an expected pattern can be written as a string. A fresh painter draws solid,
 * one-pixel lines in colour 15. setViewport moves the origin of all later coordinates, clips when
 * asked and is ignored when empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ui/raster/Framebuffer.h"
#include "ui/raster/Painter.h"
#include "UiTestSupport.h"

namespace tavrel {
namespace {

// Row y from x0 to x1 as '#' (colour 15) and '.' (anything else).
std::string rowPicture(const Framebuffer& screen, int y, int x0, int x1) {
    std::string picture;
    for (int x = x0; x <= x1; ++x) picture += screen.pixel(x, y) == 15 ? '#' : '.';
    return picture;
}

// Column x from y0 to y1, in the same '#' and '.' form as rowPicture.
std::string columnPicture(const Framebuffer& screen, int x, int y0, int y1) {
    std::string picture;
    for (int y = y0; y <= y1; ++y) picture += screen.pixel(x, y) == 15 ? '#' : '.';
    return picture;
}

TEST(PainterLineTest, PatternsStartWithBit15AtTheFirstPointOfEachLine) {
    struct Case {
        int style;
        uint16_t pattern;
        int x1, x2;
        const char* expected;  // x = 0..19
    };
    // Bit 15 of the 16-bit pattern goes to the first point, and each later point takes the next
    // lower bit, repeating every 16 pixels. With 0x8000 only pixels 0 and 16 of the line are set,
    // so a line drawn from x = 19 sets 19 and 3.
    static constexpr Case CASES[] = {
        {LINE_SOLID, 0, 0, 19, "####################"},
        {LINE_DOTTED, 0, 0, 19, "##..##..##..##..##.."},
        {LINE_DASHED, 0, 0, 19, "#####...#####...####"},
        {LINE_USER, 0xF0F0, 0, 19, "####....####....####"},
        {LINE_USER, 0x8000, 0, 19, "#...............#..."},
        {LINE_USER, 0x8000, 19, 0, "...#...............#"},
        {LINE_USER, 0x0000, 0, 19, "...................."},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << " pattern " << c.pattern << " from " << c.x1);
        Framebuffer screen;
        Painter painter(screen);
        painter.setLineStyle(c.style, c.pattern, THICKNESS_NORMAL);
        painter.line(c.x1, 10, c.x2, 10);
        EXPECT_EQ(rowPicture(screen, 10, 0, 19), c.expected);
        // At normal thickness only row 10 is touched.
        EXPECT_EQ(rowPicture(screen, 9, 0, 19), "....................");
        EXPECT_EQ(rowPicture(screen, 11, 0, 19), "....................");
    }
}

TEST(PainterLineTest, ThickLinesWidenAcrossTheirDirectionWithThePattern) {
    Framebuffer screen;
    Painter painter(screen);
    painter.setLineStyle(LINE_USER, 0xF0F0, THICKNESS_THICK);
    painter.line(0, 10, 19, 10);
    painter.line(40, 0, 40, 19);
    // A thick line is three pixels wide and centred on the line. Each of its rows and columns
    // repeats the same pattern.
    for (int y : {9, 10, 11}) EXPECT_EQ(rowPicture(screen, y, 0, 19), "####....####....####") << "row " << y;
    for (int y : {8, 12}) EXPECT_EQ(rowPicture(screen, y, 0, 19), "....................") << "row " << y;
    for (int x : {39, 40, 41}) EXPECT_EQ(columnPicture(screen, x, 0, 19), "####....####....####") << "column " << x;
    EXPECT_EQ(columnPicture(screen, 42, 0, 19), "....................");
}

TEST(PainterLineTest, DiagonalLinesHitBothEndpointsAndOnePixelPerStep) {
    Framebuffer screen;
    Painter painter(screen);
    // This line goes 30 across and 10 down, so x is the long axis and each of the 31 columns
    // 10..40 gets exactly one pixel.
    painter.line(10, 10, 40, 20);
    EXPECT_EQ(screen.pixel(10, 10), 15);
    EXPECT_EQ(screen.pixel(40, 20), 15);
    EXPECT_EQ(testing::countColor(screen, 15, 0, 0, 639, 479), 31);
    for (int x = 10; x <= 40; ++x) EXPECT_EQ(testing::countColor(screen, 15, x, 0, x, 479), 1) << "column " << x;
}

TEST(PainterLineTest, ViewportMovesTheOriginAndClipsWhenAsked) {
    Framebuffer clipped, unclipped;
    Painter clipping(clipped), notClipping(unclipped);
    clipping.setViewport(100, 100, 199, 149, true);
    notClipping.setViewport(100, 100, 199, 149, false);
    for (Painter* painter : {&clipping, &notClipping}) {
        // Row 10 of the viewport is screen row 110. x from -50 to 500 is screen 50..600: 551
        // pixels without clipping, and 100 pixels (columns 100..199) with it.
        painter->line(-50, 10, 500, 10);
        // (-1, 0) is screen (99, 100), just outside the clip.
        painter->putPixel(-1, 0, 15);
    }
    EXPECT_EQ(testing::countColor(clipped, 15, 0, 110, 639, 110), 100);
    EXPECT_EQ(clipped.pixel(100, 110), 15);
    EXPECT_EQ(clipped.pixel(199, 110), 15);
    EXPECT_EQ(clipped.pixel(99, 100), 0);
    EXPECT_EQ(testing::countColor(unclipped, 15, 0, 110, 639, 110), 551);
    EXPECT_EQ(unclipped.pixel(50, 110), 15);
    EXPECT_EQ(unclipped.pixel(99, 100), 15);
    EXPECT_EQ(clipping.getPixel(0, 10), 15);  // reads are viewport-relative too
    // Off the screen, getPixel reads 0.
    EXPECT_EQ(clipping.getPixel(-1000, 0), 0);
}

TEST(PainterLineTest, FarAwayEndpointsAreClippedWithoutWalkingThem) {
    Framebuffer screen;
    Painter painter(screen);
    // Walking a billion pixels on each side would be slow, so the line has to be cut to the screen
    // before it is walked.
    painter.line(-1000000000, 5, 1000000000, 5);
    painter.setLineStyle(LINE_SOLID, 0, THICKNESS_THICK);
    painter.line(320, -2000000000, 320, 2000000000);
    EXPECT_EQ(testing::countColor(screen, 15, 0, 5, 639, 5), 640);
    // The thick vertical line covers columns 319..321 on all 480 rows.
    EXPECT_EQ(testing::countColor(screen, 15, 319, 0, 321, 479), 480 * 3);
}

TEST(PainterLineTest, LineToAndLineRelDrawFromAndMoveTheCurrentPosition) {
    Framebuffer screen;
    Painter painter(screen);
    // Traced: row 5 gets x 5..10, and lineRel(0,5) reaches (10,10). moveRel goes to (12,10)
    // without drawing, and lineRel(3,0) draws 12..15, which leaves (11,10) empty.
    painter.moveTo(5, 5);
    painter.lineTo(10, 5);
    painter.lineRel(0, 5);
    painter.moveRel(2, 0);
    painter.lineRel(3, 0);
    EXPECT_EQ(painter.position().x, 15);
    EXPECT_EQ(painter.position().y, 10);
    EXPECT_EQ(rowPicture(screen, 5, 4, 11), ".######.");
    EXPECT_EQ(rowPicture(screen, 10, 9, 16), ".#.####.");
}

TEST(PainterLineTest, AViewportPastTheScreenKeepsItsOriginAndClipsToTheScreen) {
    struct Case {
        int left, top, right, bottom;
        int cleared;  // pixels clearViewport paints
        int firstX;   // the screen column where row 5 of the viewport starts
    };
    // Only the on-screen part is cleared. For (-10,-3)-(20,9) that is x 0..20 and y 0..9, 210
    // pixels; for (600,470)-(700,500) it is 40 x 10.
    const Case cases[] = {
        {-10, -3, 20, 9, 21 * 10, 0},      // above and left of the screen
        {600, 470, 700, 500, 40 * 10, 600}, // below and right
        {-50, 100, -1, 120, 0, -1},        // wholly left of the screen: nothing to draw on
        {700, 100, 800, 120, 0, -1},       // wholly right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.left << "," << c.top << "," << c.right << "," << c.bottom);
        Framebuffer screen;
        Painter painter(screen);
        // A known full-screen viewport is set first, so each case replaces it.
        painter.setViewport(0, 0, 639, 479, true);
        painter.setViewport(c.left, c.top, c.right, c.bottom, true);
        EXPECT_EQ(painter.viewport().left, c.left);
        EXPECT_EQ(painter.viewport().top, c.top);
        painter.setBackgroundColor(4);
        painter.clearViewport();
        EXPECT_EQ(testing::countColor(screen, 4, 0, 0, 639, 479), c.cleared);
        painter.line(-1000, 5, 100000, 5);  // row 5 of the viewport, cut at its sides
        // This is row 5 of the viewport in screen rows. When firstX is -1 or this row is off the
        // screen, nothing at all may be drawn.
        const int row = c.top + 5;
        if (c.firstX < 0 || row < 0 || row > 479) {
            EXPECT_EQ(testing::countColor(screen, 15, 0, 0, 639, 479), 0);
            continue;
        }
        // The line ends at the viewport's right edge or the screen's last column, whichever is
        // smaller.
        const int lastX = std::min(c.right, 639);
        EXPECT_EQ(testing::countColor(screen, 15, 0, row, 639, row), lastX - c.firstX + 1);
        EXPECT_EQ(screen.pixel(c.firstX, row), 15);
    }
}

TEST(PainterLineTest, AnEmptyViewportIsIgnored) {
    Framebuffer screen;
    Painter painter(screen);
    painter.setViewport(10, 10, 100, 100, true);
    // Right before left, and bottom before top, both make an empty viewport, so the first viewport
    // stays.
    painter.setViewport(20, 10, 10, 30, true);
    painter.setViewport(20, 30, 40, 10, true);
    EXPECT_EQ(painter.viewport().left, 10);
    EXPECT_EQ(painter.viewport().right, 100);
    EXPECT_EQ(painter.viewport().bottom, 100);
}

TEST(PainterLineTest, ClearViewportFillsOnlyTheViewportWithTheBackground) {
    Framebuffer screen;
    Painter painter(screen);
    painter.setBackgroundColor(4);
    // Clipping is off, yet clearViewport still fills only the 10 x 10 viewport.
    painter.setViewport(10, 10, 19, 19, false);
    painter.moveTo(3, 3);
    painter.clearViewport();
    EXPECT_EQ(testing::countColor(screen, 4, 0, 0, 639, 479), 100);
    EXPECT_EQ(testing::countColor(screen, 4, 10, 10, 19, 19), 100);
    // clearViewport also resets the current position, set to (3,3) above, to x 0.
    EXPECT_EQ(painter.position().x, 0);
}

}  // namespace
}  // namespace tavrel
