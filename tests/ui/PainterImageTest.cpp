/*
 * Checks how Painter saves screen areas into Image objects and puts them back. imageSize gives the
 * byte size of a saved area, or IMAGE_TOO_LARGE once the size passes what a uint16_t holds.
 * getImage copies a viewport-relative box, cut to the screen, and fails when nothing of it is on
 * the screen. putImage draws at a viewport-relative point, clipped to the viewport, in plain, XOR
 * or NOT mode.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ui/raster/Framebuffer.h"
#include "ui/raster/Image.h"
#include "ui/raster/Painter.h"
#include "UiTestSupport.h"

namespace tavrel {
namespace {

// Colour (7x + 13y + xy) mod 16 changes along rows and along columns, so a shifted or swapped
// pixel shows up in any comparison.
void scribble(Framebuffer& screen) {
    for (int y = 0; y < Framebuffer::HEIGHT; ++y)
        for (int x = 0; x < Framebuffer::WIDTH; ++x) screen.setPixel(x, y, (x * 7 + y * 13 + x * y) % 16);
}

TEST(PainterImageTest, ImageSizeIsThePlanarSizeUntilItNoLongerFitsIn64K) {
    struct Case {
        int left, top, right, bottom;
        uint16_t expected;
    };
    // Each plane row takes ceil(width / 8) bytes, times 4 planes and the row count, plus 6. For
    // example, 640 by 204 rows gives 80 x 4 x 204 + 6 = 65286, and one more row gives 65606, which
    // is past 65535.
    static constexpr Case CASES[] = {
        {0, 0, 0, 0, 10},                  // 4 planes x 1 byte + 6
        {0, 0, 7, 0, 10},   {0, 0, 8, 0, 14},  {8, 3, 0, 0, 6 + 4 * 2 * 4},  // corners in any order
        {0, 0, 639, 159, 51206},           // a third of the screen
        {0, 0, 639, 203, 65286},           // the largest full-width strip that fits
        {0, 0, 639, 204, IMAGE_TOO_LARGE}, // 65606 bytes
        {0, 0, 639, 239, IMAGE_TOO_LARGE}, {0, 0, 639, 479, IMAGE_TOO_LARGE},
        {0, 0, 2000000000, 2000000000, IMAGE_TOO_LARGE},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(::testing::Message() << c.left << "," << c.top << " " << c.right << "," << c.bottom);
        EXPECT_EQ(Painter::imageSize(c.left, c.top, c.right, c.bottom), c.expected);
    }
}

TEST(PainterImageTest, FullScreenSavedInStripsIsRestoredExactly) {
    Framebuffer screen;
    scribble(screen);
    // Keep all 640 x 480 pixel bytes before anything else is drawn.
    std::vector<uint8_t> before(screen.data(), screen.data() + 640 * 480);
    Painter painter(screen);
    Image strips[3];
    // The whole screen is too large for one image, as the 480-row case above shows, but a 160-row
    // strip is 51206 bytes, so three strips cover it.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(painter.getImage(0, i * 160, 639, i * 160 + 159, strips[i]));
    EXPECT_EQ(strips[2].height(), 160);
    // Clearing first makes the memcmp fail unless putImage restores every pixel.
    painter.clearScreen();
    for (int i = 0; i < 3; ++i) painter.putImage(0, i * 160, strips[i]);
    EXPECT_EQ(0, std::memcmp(before.data(), screen.data(), before.size()));
}

TEST(PainterImageTest, ImagesAreViewportRelativeAndPutImageClips) {
    Framebuffer screen;
    scribble(screen);
    Painter painter(screen);
    painter.setViewport(100, 100, 109, 109, true);
    Image image;
    // The box (0,0)-(9,9) is relative to the viewport, so it reads screen (100,100)-(109,109).
    ASSERT_TRUE(painter.getImage(0, 0, 9, 9, image));
    EXPECT_EQ(image.width(), 10);
    EXPECT_EQ(image.pixel(3, 4), screen.pixel(103, 104));

    Framebuffer target;
    Painter putter(target);
    putter.setViewport(0, 0, 9, 9, true);
    // Put at (5,5), only the image's top-left 5 x 5 falls inside the 10 x 10 clip, so screen (9,9)
    // holds image pixel (4,4).
    putter.putImage(5, 5, image);
    EXPECT_EQ(target.pixel(9, 9), image.pixel(4, 4));
    // Columns 10 to 639 stay 0 on every row: 630 x 480 pixels are untouched.
    EXPECT_EQ(testing::countColor(target, 0, 10, 0, 639, 479), 630 * 480);

    putter.putImage(0, 0, image, PUT_XOR);
    putter.putImage(0, 0, image, PUT_XOR);
    EXPECT_EQ(target.pixel(9, 9), image.pixel(4, 4));
    putter.putImage(0, 0, image, PUT_NOT);
    // Colours are 4 bits, so NOT is masked to 0..15.
    EXPECT_EQ(target.pixel(2, 3), (~image.pixel(2, 3)) & 15);
}

TEST(PainterImageTest, GetImageCutsToTheScreen) {
    Framebuffer screen;
    Painter painter(screen);
    Image image;
    // The corners (630,470)-(700,500) are cut to (630,470)-(639,479), which is 10 x 10.
    EXPECT_TRUE(painter.getImage(630, 470, 700, 500, image));
    EXPECT_EQ(image.width(), 10);
    EXPECT_EQ(image.height(), 10);
    // A box wholly off the screen fails and leaves the image empty.
    EXPECT_FALSE(painter.getImage(700, 0, 800, 10, image));
    EXPECT_TRUE(image.empty());
    painter.putImage(0, 0, image);  // an empty image puts nothing
}

}  // namespace
}  // namespace tavrel
