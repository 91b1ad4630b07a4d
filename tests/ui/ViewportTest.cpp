/*
 * Tests Viewport on the WindowTest fixture. Each window is given as percentages of the 640x480
 * screen with y measured from the bottom. Its world coordinates map onto its pixels by truncation.
 * activate makes the window the painter's viewport, and the window records the active id in the
 * shared windows registry so that a second call can be skipped. A window made before graphics
 * start stays unplaced until its first activation. Frames, fills and clears draw within the
 * window's own rectangle.
 */
#include "ui/widgets/Viewport.h"

#include "ui/raster/Painter.h"
#include "WindowFixture.h"

namespace tavrel {
namespace {

using ViewportTest = testing::WindowTest;

TEST_F(ViewportTest, PlacesPercentAreasWithYFromTheBottom) {
    struct Case {
        ScreenArea area;
        int left, bottom, right, top;
    };
    // Truncation example: {13, 15, 87, 85} gives left 0.13 * 639 = 83.07 -> 83, bottom 479 - 0.15
    // * 479 = 407.15 -> 407, right 555.93 -> 555 and top 479 - 407.15 = 71.85 -> 71.
    static constexpr Case CASES[] = {
        {{0, 0, 100, 3}, 0, 479, 639, 464},
        {{13, 15, 87, 85}, 83, 407, 555, 71},
        {{0, 0, 100, 100}, 0, 479, 639, 0},
        {{50, 50, 50, 50}, 319, 239, 319, 239},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(::testing::Message() << c.area.left << "," << c.area.bottom << "," << c.area.right << ","
                                          << c.area.top);
        Viewport window(windows, c.area, true);
        ASSERT_TRUE(window.placed());
        EXPECT_EQ(window.left(), c.left);
        EXPECT_EQ(window.bottom(), c.bottom);
        EXPECT_EQ(window.right(), c.right);
        EXPECT_EQ(window.top(), c.top);
        // Width and height are differences of the edges, so they are one less than the pixel
        // counts.
        EXPECT_EQ(window.width(), c.right - c.left);
        EXPECT_EQ(window.height(), c.bottom - c.top);
    }
}

TEST_F(ViewportTest, StaysUnplacedWithoutGraphicsAndPlacesOnFirstActivation) {
    // With graphics closed there is no screen to measure, so placement waits for a later
    // activation.
    graphics.closeGraphics();
    Viewport window(windows, ScreenArea{13, 15, 87, 85}, true);
    EXPECT_FALSE(window.placed());
    EXPECT_FALSE(window.activate());
    ASSERT_TRUE(graphics.initGraphics());
    EXPECT_TRUE(window.activate());
    EXPECT_TRUE(window.placed());
    EXPECT_EQ(window.top(), 71);
}

TEST_F(ViewportTest, MapsWorldToPixels) {
    Viewport window(windows, ScreenArea{13, 15, 87, 85}, true);
    EXPECT_EQ(window.toPixelY(0), window.height());  // world bottom on the bottom row
    EXPECT_EQ(window.toPixelY(100), 0);
    EXPECT_EQ(window.toPixelX(0), 0);
    // The window is 555 - 83 = 472 pixels wide, and the default world spans 0..100.
    EXPECT_EQ(window.toPixelX(50.5f), 238);  // trunc(50.5 * 472 / 100)

    window.setWorld(-10, 10, 0, 1000);
    // 0.1 sits 10.1 world units from the left edge at -10; 472 / 20 = 23.6 pixels per unit gives
    // 238.36.
    EXPECT_EQ(window.toPixelX(0.1f), 238);      // trunc(10.1 * 23.6)
    // The height is 407 - 71 = 336 pixels over a world of 1000, so 0.336 pixels per unit.
    EXPECT_EQ(window.toPixelY(251), 251);       // trunc(336 - 251 * 0.336)
    EXPECT_EQ(window.toPixelX(-19.9f), -233);   // toward zero
}

TEST_F(ViewportTest, WidensAnEmptyWorldRange) {
    Viewport window(windows, ScreenArea{0, 0, 50, 50}, true);
    window.setWorld(5, 5, 0, 10);
    // An empty range is widened by one unit on each side, which keeps the scales finite and
    // positive.
    EXPECT_EQ(window.worldLeft(), 4);
    EXPECT_EQ(window.worldRight(), 6);
    window.setWorld(0, 1, 3, 3);
    EXPECT_EQ(window.worldBottom(), 2);
    EXPECT_EQ(window.worldTop(), 4);
    EXPECT_GT(window.scaleX(), 0);
    EXPECT_GT(window.scaleY(), 0);
}

TEST_F(ViewportTest, WindowIdsDoNotRepeatWhenManyWindowsComeAndGo) {
    Viewport kept(windows, ScreenArea{0, 0, 50, 50}, true);
    ASSERT_TRUE(kept.activate());
    // 65,536 windows later a 16-bit id would come round to the kept one's.
    for (int n = 0; n < 65535; ++n) Viewport passing(windows, ScreenArea{0, 0, 50, 50}, true);
    Viewport latest(windows, ScreenArea{0, 0, 50, 50}, true);
    EXPECT_NE(latest.id(), kept.id());
    // The same rectangle, yet another window: its world is set again.
    latest.setWorld(0, 10, 0, 10);
    EXPECT_TRUE(latest.activate());
}

TEST_F(ViewportTest, ActivationSkipsTheWindowThatIsAlreadyTheViewport) {
    Viewport a(windows, ScreenArea{0, 0, 50, 50}, true);
    Viewport b(windows, ScreenArea{50, 50, 100, 100}, false);
    EXPECT_TRUE(a.activate());
    // Activating the window that is already active returns false.
    EXPECT_FALSE(a.activate());
    EXPECT_EQ(graphics.painter().viewport().left, a.left());
    EXPECT_EQ(graphics.painter().viewport().top, a.top());
    EXPECT_TRUE(b.activate());
    EXPECT_EQ(graphics.painter().viewport().left, b.left());
    // b was created with clipping off, and activation passes that setting on.
    EXPECT_FALSE(graphics.painter().viewport().clip);
    EXPECT_EQ(windows.activeWindowId(), b.id());

    // Someone set the viewport directly: the window takes it back.
    graphics.setViewport(0, 479, 639, 0, true);
    EXPECT_TRUE(b.activate());
    EXPECT_EQ(graphics.painter().viewport().left, b.left());

    // Placing the active window elsewhere moves the viewport with it.
    b.place(10, 10, 20, 20, true);
    EXPECT_TRUE(b.activate());
    EXPECT_EQ(graphics.painter().viewport().left, b.left());
    EXPECT_EQ(graphics.painter().viewport().bottom, b.bottom());
}

TEST_F(ViewportTest, FilledDoubleFrameHasTwoLinesAndRecordsTheBackground) {
    Viewport window(windows, ScreenArea{10, 10, 50, 50}, true);
    window.setFill(FILL_SOLID, 3);
    window.drawFrame(LINE_SOLID, 4, 9, true);
    EXPECT_EQ(window.background(), 3);
    const int x0 = window.left(), y = (window.top() + window.bottom()) / 2;
    // Outer line, a gap of fill, inner line, then fill.
    const int expected[] = {9, 3, 3, 9, 3, 3};
    // The outer line is at x0 and the inner line at x0 + 3, with fill colour 3 between and after
    // them.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(screen.pixel(x0 + i, y), expected[i]) << i;
    EXPECT_EQ(screen.pixel(window.right(), y), 9);
    EXPECT_EQ(screen.pixel(window.right() - 3, y), 9);
    EXPECT_EQ(screen.pixel(x0 - 1, y), 0);  // nothing outside
    EXPECT_EQ(screen.pixel((x0 + window.right()) / 2, window.top()), 9);
}

TEST_F(ViewportTest, FramedClearWipesTheInsideOnly) {
    paintPattern();
    Viewport window(windows, ScreenArea{10, 10, 50, 50}, true);
    window.setFrame(LINE_SOLID, 1, 14);
    const int outside = screen.pixel(window.left() - 1, window.top() - 1);
    window.clear(true);
    // The inside spans left + 1 to right - 1, which is width - 1 pixels across, and every one of
    // them is cleared to 0.
    EXPECT_EQ(count(0, window.left() + 1, window.top() + 1, window.right() - 1, window.bottom() - 1),
              (window.width() - 1) * (window.height() - 1));
    // The top edge is inclusive at both ends, so it holds width + 1 frame pixels.
    EXPECT_EQ(count(14, window.left(), window.top(), window.right(), window.top()), window.width() + 1);
    EXPECT_EQ(screen.pixel(window.left() - 1, window.top() - 1), outside);
    // Clearing also makes the window active.
    EXPECT_EQ(windows.activeWindowId(), window.id());
}

}  // namespace
}  // namespace tavrel
