/*
 * Tests Painter's filled and outlined shapes. Fills use the fill style and fill colour, with the
 * pattern's zero bits in the background colour and the pattern anchored to screen coordinates.
 * Outlines use the line colour, 15 by default. Angles count degrees counter-clockwise from the
 * right, with 90 pointing up the screen. Huge radii are clipped to the screen, and floodFill
 * spreads from a viewport-relative seed until it meets the border colour or the clip.
 */
#include <gtest/gtest.h>

#include "ui/raster/Framebuffer.h"
#include "ui/raster/Painter.h"
#include "UiTestSupport.h"

namespace tavrel {
namespace {

using testing::countColor;

TEST(PainterShapeTest, BarFillsInclusiveInTheFillStyleWithoutOutline) {
    Framebuffer screen;
    Painter painter(screen);
    painter.setColor(15);
    painter.setFillStyle(FILL_SOLID, 2);
    // An 8 x 8 bar with inclusive corners gives 64 pixels in colour 2.
    painter.bar(10, 10, 17, 17);
    painter.setBackgroundColor(5);
    // FILL_EMPTY paints the bar in the background colour, here 5, instead of the fill colour.
    painter.setFillStyle(FILL_EMPTY, 2);
    painter.bar(30, 17, 37, 10);  // corners in either order
    painter.setFillStyle(99, 6);  // unknown patterns fill solid
    // A bar with equal corners is one pixel.
    painter.bar(50, 10, 50, 10);
    EXPECT_EQ(countColor(screen, 2, 0, 0, 639, 479), 64);
    EXPECT_EQ(countColor(screen, 5, 30, 10, 37, 17), 64);
    EXPECT_EQ(countColor(screen, 6, 0, 0, 639, 479), 1);
    // No pixel has line colour 15, so bar draws no outline.
    EXPECT_EQ(countColor(screen, 15, 0, 0, 639, 479), 0);
}

TEST(PainterShapeTest, PatternFillsAreAnchoredToTheScreenAndUseTheBackground) {
    Framebuffer screen;
    Painter painter(screen);
    painter.setBackgroundColor(1);
    painter.setFillStyle(FILL_HATCH, 14);
    // The pattern is indexed by screen x and y modulo 8, not by the bar's corner. The bar starts
    // at x 3, yet columns 8 and 12 are the set ones on row 1, and zero bits show background colour
    // 1.
    painter.bar(3, 0, 20, 7);
    // Hatch: a full first row, then columns 0 and 4 of every 8.
    EXPECT_EQ(countColor(screen, 14, 3, 0, 20, 0), 18);
    EXPECT_EQ(screen.pixel(8, 1), 14);
    EXPECT_EQ(screen.pixel(9, 1), 1);
    EXPECT_EQ(screen.pixel(12, 1), 14);
    EXPECT_EQ(screen.pixel(4, 3), 14);
    EXPECT_EQ(screen.pixel(2, 3), 0);  // outside the bar

    // Only bit 7 of the first byte is set, which is column 0 and row 0 of every 8 x 8 cell. Rows
    // 8..15 by columns 0..15 therefore hold it only at (0,8) and (8,8).
    painter.setFillPattern({0x80, 0, 0, 0, 0, 0, 0, 0}, 9);
    painter.bar(0, 8, 15, 15);
    EXPECT_EQ(countColor(screen, 9, 0, 8, 15, 15), 2);
    EXPECT_EQ(screen.pixel(8, 8), 9);
}

TEST(PainterShapeTest, RectangleAndBar3dOutlineInTheLineColour) {
    Framebuffer screen;
    Painter painter(screen);
    painter.rectangle(10, 10, 20, 20);
    // An 11 x 11 outline has 4 x 11 pixels minus the 4 shared corners, which is 40.
    EXPECT_EQ(countColor(screen, 15, 10, 10, 20, 20), 40);
    EXPECT_EQ(screen.pixel(15, 15), 0);

    painter.setFillStyle(FILL_SOLID, 2);
    // The back face is the front shifted right by the depth and up by the depth, so corner
    // (130,20) becomes (135,15).
    painter.bar3d(100, 20, 130, 40, 5, true);
    EXPECT_EQ(screen.pixel(115, 30), 2);
    EXPECT_EQ(screen.pixel(100, 20), 15);
    EXPECT_EQ(screen.pixel(130, 40), 15);
    EXPECT_EQ(screen.pixel(135, 15), 15);  // back top corner
    EXPECT_EQ(screen.pixel(135, 35), 15);  // back right edge
    EXPECT_EQ(screen.pixel(115, 15), 15);  // top face
    // Without the top flag the face above the front is left out, but the back right edge is still
    // drawn.
    painter.bar3d(200, 20, 230, 40, 5, false);
    EXPECT_EQ(screen.pixel(215, 15), 0);  // no top face
    EXPECT_EQ(screen.pixel(235, 35), 15);
}

TEST(PainterShapeTest, FillPolyFillsTheInsideAndOutlinesTheClosedShape) {
    Framebuffer screen;
    Painter painter(screen);
    painter.setFillStyle(FILL_SOLID, 3);
    const Point triangle[] = {{10, 10}, {30, 10}, {10, 30}};
    // fillPoly closes the outline from the last point back to the first. Edges take the line
    // colour and the inside takes the fill colour.
    painter.fillPoly(triangle);
    EXPECT_EQ(screen.pixel(14, 14), 3);
    EXPECT_EQ(screen.pixel(10, 20), 15);
    EXPECT_EQ(screen.pixel(20, 20), 15);  // on the closing edge
    EXPECT_EQ(screen.pixel(25, 25), 0);

    // A U shape: the notch stays empty.
    const Point u[] = {{100, 0}, {130, 0}, {130, 30}, {120, 30}, {120, 10}, {110, 10}, {110, 30}, {100, 30}};
    painter.fillPoly(u);
    EXPECT_EQ(screen.pixel(105, 20), 3);
    EXPECT_EQ(screen.pixel(125, 20), 3);
    // The notch between x 110 and 120, below row 10, stays 0, while the band across the top at row
    // 5 is filled.
    EXPECT_EQ(screen.pixel(115, 20), 0);
    EXPECT_EQ(screen.pixel(115, 5), 3);

    const Point open[] = {{200, 0}, {220, 0}, {220, 20}};
    painter.drawPoly(open);
    // With no closing edge from (220,20) back to (200,0), the point (210,10) stays empty.
    EXPECT_EQ(screen.pixel(210, 10), 0);  // drawPoly does not close
    EXPECT_EQ(screen.pixel(220, 10), 15);
}

TEST(PainterShapeTest, CirclesAndArcsKeepToTheirAngles) {
    Framebuffer screen;
    Painter painter(screen);
    painter.circle(50, 50, 10);
    for (auto [x, y] : {std::pair{60, 50}, {40, 50}, {50, 40}, {50, 60}}) EXPECT_EQ(screen.pixel(x, y), 15);
    EXPECT_EQ(screen.pixel(50, 50), 0);
    // By symmetry, each quarter off the axes holds the same number of pixels.
    int quarter = countColor(screen, 15, 51, 40, 60, 49);
    EXPECT_GT(quarter, 5);
    EXPECT_EQ(countColor(screen, 15, 40, 40, 49, 49), quarter);
    EXPECT_EQ(countColor(screen, 15, 51, 51, 60, 60), quarter);

    // 90 degrees is straight up, at (150,40). Rows below the centre and columns left of it stay
    // empty.
    painter.arc(150, 50, 0, 90, 10);  // upper right quarter only
    EXPECT_EQ(screen.pixel(160, 50), 15);
    EXPECT_EQ(screen.pixel(150, 40), 15);
    EXPECT_EQ(countColor(screen, 15, 130, 51, 170, 70), 0);
    EXPECT_EQ(countColor(screen, 15, 130, 30, 149, 70), 0);

    // A start angle above the end wraps through 0, covering 270..360 and then 0..90.
    painter.arc(250, 50, 270, 90, 10);  // through 0: the right half
    EXPECT_EQ(screen.pixel(260, 50), 15);
    EXPECT_EQ(countColor(screen, 15, 230, 30, 249, 70), 0);
}

TEST(PainterShapeTest, FilledEllipsesAndSlicesFillInsideTheOutline) {
    Framebuffer screen;
    Painter painter(screen);
    painter.setFillStyle(FILL_SOLID, 3);
    // The x radius is 20 and the y radius 10. The outline at (70,50) and (50,40) is in the line
    // colour, the inside in the fill colour, and outside it nothing is drawn.
    painter.fillEllipse(50, 50, 20, 10);
    EXPECT_EQ(screen.pixel(50, 50), 3);
    EXPECT_EQ(screen.pixel(69, 50), 3);
    EXPECT_EQ(screen.pixel(70, 50), 15);
    EXPECT_EQ(screen.pixel(50, 40), 15);
    EXPECT_EQ(screen.pixel(71, 50), 0);
    EXPECT_EQ(screen.pixel(50, 39), 0);

    // The quarter from 0 to 90 is filled up and to the right of the centre, with both radii drawn
    // in the line colour.
    painter.pieSlice(200, 100, 0, 90, 20);
    EXPECT_EQ(screen.pixel(210, 95), 3);
    EXPECT_EQ(screen.pixel(190, 95), 0);
    EXPECT_EQ(screen.pixel(210, 105), 0);
    EXPECT_EQ(screen.pixel(215, 100), 15);  // radius along 0 degrees
    EXPECT_EQ(screen.pixel(200, 85), 15);   // radius along 90 degrees

    // sector takes separate x and y radii, here 20 and 10; 90 to 270 is the left half.
    painter.sector(300, 100, 90, 270, 20, 10);  // left half
    EXPECT_EQ(screen.pixel(290, 102), 3);
    EXPECT_EQ(screen.pixel(310, 102), 0);
}

TEST(PainterShapeTest, HugeRadiiAreDrawnClippedAndQuickly) {
    Framebuffer screen;
    Painter painter(screen);
    painter.setFillStyle(FILL_SOLID, 3);
    // The fill covers all 640 x 480 pixels, so the ellipse's outline crosses none of them and the
    // negative x radius still fills.
    painter.circle(0, 0, 2000000000);
    painter.fillEllipse(320, 240, -2000000000, 2000000000);
    EXPECT_EQ(countColor(screen, 3, 0, 0, 639, 479), 640 * 480);
}

TEST(PainterShapeTest, FloodFillStopsAtTheBorderColourAndTheClip) {
    Framebuffer screen;
    Painter painter(screen);
    painter.setColor(14);
    painter.rectangle(10, 10, 30, 30);
    painter.setFillStyle(FILL_SOLID, 6);
    painter.floodFill(20, 20, 14);
    // The border is 21 x 21 with a one-pixel edge, which leaves 19 x 19 inside.
    EXPECT_EQ(countColor(screen, 6, 0, 0, 639, 479), 19 * 19);
    EXPECT_EQ(screen.pixel(10, 10), 14);

    // Filling with the border colour itself, and a patterned fill, both end.
    painter.setFillStyle(FILL_SOLID, 14);
    // A fill in the border colour itself must still stop, and it leaves the whole square 14.
    painter.floodFill(20, 20, 14);
    EXPECT_EQ(countColor(screen, 14, 10, 10, 30, 30), 21 * 21);
    painter.setFillStyle(FILL_CROSS_HATCH, 14);
    painter.setViewport(100, 100, 149, 149, true);
    // The seed (0,0) is relative to the viewport, so it is screen (100,100). The patterned fill
    // has to end and stay inside the clip.
    painter.floodFill(0, 0, 14);
    EXPECT_GT(countColor(screen, 14, 100, 100, 149, 149), 0);
    EXPECT_EQ(countColor(screen, 14, 150, 100, 200, 149), 0);
    painter.floodFill(-5, 0, 14);  // outside the clip: nothing
}

}  // namespace
}  // namespace tavrel
