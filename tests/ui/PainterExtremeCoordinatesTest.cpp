// Coordinates at the ends of the int range draw what lies on the screen and
// never overflow (the sanitizer build checks the arithmetic).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "ui/raster/Framebuffer.h"
#include "ui/raster/Image.h"
#include "ui/raster/Painter.h"
#include "UiTestSupport.h"

namespace tavrel {
namespace {

using testing::countColor;

// LOW and HIGH are the two ends of int. The cases mix them so that any sum or difference of
// coordinates done plainly in int would overflow.
constexpr int LOW = INT_MIN;
constexpr int HIGH = INT_MAX;

TEST(PainterExtremeCoordinatesTest, EveryPrimitiveTakesTheEndsOfTheIntRange) {
    struct Case {
        const char* name;
        std::function<void(Painter&)> draw;
    };
    // The last point repeats the first, so even drawPoly draws a closed outline.
    const Point triangle[] = {{LOW, LOW}, {HIGH, 0}, {0, HIGH}, {LOW, LOW}};
    const Case cases[] = {
        {"line", [](Painter& p) { p.line(LOW, LOW, HIGH, HIGH); }},
        {"thick line", [](Painter& p) {
             // A thick line widens across its direction, so the widening is also computed right at
             // the ends of the range.
             p.setLineStyle(LINE_DASHED, 0, THICKNESS_THICK);
             p.line(HIGH, LOW, LOW, HIGH);
         }},
        {"lineRel", [](Painter& p) {
             // The position starts just inside both ends, so each relative step would leave the
             // int range if added plainly. moveRel then starts from wherever the position was
             // left.
             p.moveTo(HIGH - 5, LOW + 5);
             p.lineRel(HIGH, LOW);
             p.lineRel(LOW, HIGH);
             p.moveRel(HIGH, HIGH);
         }},
        {"rectangle", [](Painter& p) { p.rectangle(LOW, LOW, HIGH, HIGH); }},
        {"bar", [](Painter& p) { p.bar(LOW, LOW, HIGH, HIGH); }},
        {"bar3d", [](Painter& p) {
             // Depths of HIGH and LOW push the back face of an otherwise small bar out to either
             // end of the range.
             p.bar3d(10, 10, 20, 20, HIGH, true);
             p.bar3d(10, 10, 20, 20, LOW, true);
             p.bar3d(HIGH, LOW, HIGH, LOW, HIGH, true);
         }},
        {"drawPoly", [&triangle](Painter& p) { p.drawPoly(triangle); }},
        {"fillPoly", [&triangle](Painter& p) { p.fillPoly(triangle); }},
        {"circle and arc", [](Painter& p) {
             p.circle(HIGH, LOW, HIGH);
             p.arc(LOW, HIGH, LOW, HIGH, LOW);
         }},
        {"ellipse", [](Painter& p) { p.ellipse(320, 240, LOW, HIGH, HIGH, LOW); }},
        {"sector", [](Painter& p) {
             p.sector(HIGH, HIGH, 0, 45, HIGH, HIGH);
             p.sector(LOW, LOW, 180, 270, HIGH, HIGH);
             p.pieSlice(HIGH, LOW, 30, 60, HIGH);
         }},
        {"fillEllipse", [](Painter& p) { p.fillEllipse(LOW, HIGH, HIGH, HIGH); }},
        {"floodFill", [](Painter& p) { p.floodFill(HIGH, LOW, 15); }},
        {"pixels", [](Painter& p) {
             p.putPixel(HIGH, HIGH, 3);
             // A pixel far off the screen reads as 0.
             EXPECT_EQ(p.getPixel(LOW, LOW), 0);
         }},
        {"text", [](Painter& p) {
             p.moveTo(HIGH - 3, 10);
             p.outText("text past the end");
             // The advance stops at HIGH instead of wrapping to a negative x.
             EXPECT_EQ(p.position().x, HIGH);
             p.setTextJustify(JUSTIFY_RIGHT, JUSTIFY_BOTTOM);
             p.outTextXY(LOW, LOW, "right");
             p.setTextStyle(FONT_BITMAP, TEXT_VERTICAL, 10);
             p.outTextXY(HIGH, HIGH, "up");
         }},
        {"images", [](Painter& p) {
             Image image;
             // A box wholly off the screen gives no image, but the whole plane, cut to the screen,
             // does.
             EXPECT_FALSE(p.getImage(HIGH, HIGH, HIGH, HIGH, image));
             EXPECT_TRUE(p.getImage(LOW, LOW, HIGH, HIGH, image));
             p.putImage(HIGH, LOW, image);
         }},
        {"viewport", [](Painter& p) {
             // The first viewport spans the whole plane. The second is a single point past the
             // screen's far corner.
             p.setViewport(LOW, LOW, HIGH, HIGH, true);
             p.line(HIGH, HIGH, LOW, LOW);
             p.clearViewport();
             p.setViewport(HIGH, HIGH, HIGH, HIGH, false);
             p.bar(LOW, LOW, HIGH, HIGH);
         }},
    };
    // Each case gets its own screen and painter, so a line style, text style or viewport set by
    // one case does not reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Framebuffer screen;
        // The system fonts let the text case draw real glyphs.
        Painter painter(screen, &testing::systemFonts());
        c.draw(painter);
    }
}

TEST(PainterExtremeCoordinatesTest, FarLinesStillDrawTheirVisiblePart) {
    Framebuffer screen;
    Painter painter(screen);
    // A horizontal line across the whole int range still covers all 640 columns of row 10.
    painter.line(LOW, 10, HIGH, 10);
    EXPECT_EQ(countColor(screen, 15, 0, 10, 639, 10), 640);
    // Slope 1 from one corner of the int plane to the other passes (5, 5).
    painter.line(LOW, LOW, HIGH, HIGH);
    EXPECT_EQ(screen.pixel(5, 5), 15);
    // There is only one pixel per column, so (6, 5) is off the diagonal.
    EXPECT_EQ(screen.pixel(6, 5), 0);
}

TEST(PainterExtremeCoordinatesTest, ImageSizeOfTheWholePlaneIsTooLarge) {
    // A width or height that spans the range is too large on its own, whichever corner comes
    // first.
    EXPECT_EQ(Painter::imageSize(LOW, LOW, HIGH, HIGH), IMAGE_TOO_LARGE);
    EXPECT_EQ(Painter::imageSize(HIGH, 0, LOW, 0), IMAGE_TOO_LARGE);
    EXPECT_EQ(Painter::imageSize(0, LOW, 0, HIGH), IMAGE_TOO_LARGE);
    // Eight pixels wide and one high gives one byte in each of 4 planes, plus 6.
    EXPECT_EQ(Painter::imageSize(0, 0, 7, 0), 6 + 4);
}

}  // namespace
}  // namespace tavrel
