/*
 * Checks that a Vpage saves the screen under its area and puts it back pixel for pixel, with tall
 * areas split into strips of rows. Each test builds a page over the fixture's running graphics,
 * paints a known pattern, calls saveUnder, draws over the area and then calls restoreUnder.
 * saveUnder has to come before restoreUnder. The last constructor argument decides whether the
 * saved buffers survive a restore.
 */
#include "ui/widgets/Vpage.h"

#include "ui/raster/Image.h"
#include "ui/raster/Painter.h"
#include "WindowFixture.h"

namespace tavrel {
namespace {

// What a pop-up does to the screen under it.
void scribble(Vpage& page) {
    // A solid fill and a frame cover the page's area, so any pixel the restore misses will differ
    // from the saved pattern.
    page.setFill(FILL_SOLID, 12);
    page.drawFrame(LINE_SOLID, 4, 14, true);
}

class VpageTest : public testing::WindowTest {
protected:
    // A pop-up over a patterned screen leaves it exactly as it was.
    void expectExactRestore(Vpage& page) {
        // The pattern changes every few pixels, so a strip put back at the wrong row or column
        // shows up in the comparison.
        paintPattern();
        const auto before = pixels();
        ASSERT_TRUE(page.saveUnder());
        scribble(page);
        ASSERT_TRUE(page.restoreUnder());
        EXPECT_TRUE(pixels() == before);
    }
};

TEST_F(VpageTest, FullScreenPopUpIsSavedInStripsAndRestoredExactly) {
    Vpage page(windows, ScreenArea{0, 0, 100, 100}, true, false);
    ASSERT_EQ(page.stripCount(), 3);  // 1 and 2 strips exceed one 64 KB buffer
    int nextTop = 0;
    for (int i = 0; i < page.stripCount(); ++i) {
        SCOPED_TRACE(i);
        const SaveStrip& strip = page.strip(i);
        EXPECT_EQ(strip.top, nextTop);
        EXPECT_LT(strip.size, IMAGE_TOO_LARGE);
        // Strip bottoms are inclusive, so the next strip must start on the row just below. After
        // the last strip, nextTop is 480, one past the screen's last row.
        nextTop = strip.bottom + 1;
    }
    EXPECT_EQ(nextTop, 480);

    expectExactRestore(page);
}

TEST_F(VpageTest, StripsCoverEveryRowOfOddHeights) {
    for (float top : {100.0f, 97.3f, 91.0f, 55.5f}) {
        SCOPED_TRACE(top);
        Vpage page(windows, ScreenArea{0, 0, 100, top}, true, false);
        ASSERT_GE(page.stripCount(), 1);
        EXPECT_EQ(page.strip(0).top, page.top());
        // There may be no gap and no overlap: each strip starts one row below the previous strip's
        // bottom.
        for (int i = 1; i < page.stripCount(); ++i) EXPECT_EQ(page.strip(i).top, page.strip(i - 1).bottom + 1);
        EXPECT_EQ(page.strip(page.stripCount() - 1).bottom, page.bottom());
    }
    Vpage small(windows, ScreenArea{30, 30, 70, 70}, true, false);
    EXPECT_EQ(small.stripCount(), 1);
    // A page small enough for one buffer keeps a single strip as large as the whole image.
    EXPECT_EQ(small.stripSize(), Painter::imageSize(small.left(), small.top(), small.right(), small.bottom()));
    Vpage help(windows, ScreenArea{13, 15, 87, 85}, true, false);
    EXPECT_EQ(help.stripCount(), 2);
    // This page needs two strips, and the strip size is that of columns 83 to 555 over rows 71 to
    // 239, which is 169 rows.
    EXPECT_EQ(help.stripSize(), Painter::imageSize(83, 71, 555, 71 + 168));
}

TEST_F(VpageTest, WithoutKeepSavedASecondRestorePutsNothingBack) {
    Vpage page(windows, ScreenArea{10, 10, 60, 60}, true, false);
    paintPattern();
    const auto before = pixels();
    // The return values are ignored here; what must hold is the pixel comparison after the first
    // restore.
    page.saveUnder();
    scribble(page);
    page.restoreUnder();
    ASSERT_TRUE(pixels() == before);
    scribble(page);
    const auto scribbled = pixels();
    // The second restore still reports success but leaves the scribble in place, and the first
    // strip's buffer is gone.
    EXPECT_TRUE(page.restoreUnder());
    EXPECT_TRUE(pixels() == scribbled);
    EXPECT_FALSE(page.strip(0).buffer);
}

TEST_F(VpageTest, KeepSavedKeepsTheBuffersForAnotherRestore) {
    Vpage page(windows, ScreenArea{10, 10, 60, 60}, true, true);
    paintPattern();
    const auto before = pixels();
    page.saveUnder();
    scribble(page);
    page.restoreUnder();
    scribble(page);
    // The saved buffers are kept, so the second restore puts the pattern back again.
    page.restoreUnder();
    EXPECT_TRUE(pixels() == before);
}

TEST_F(VpageTest, RestoresAWindowThatReachesOffTheScreen) {
    // The area starts above row 0 and ends past the right edge, yet the restore must still be
    // exact.
    Vpage page(windows, ScreenArea{80, -20, 120, 20}, true, false);
    expectExactRestore(page);
}

TEST_F(VpageTest, NothingToSaveBeforeGraphicsRun) {
    // With graphics closed, both saving and restoring report false.
    graphics.closeGraphics();
    Vpage page(windows, ScreenArea{10, 10, 60, 60}, true, false);
    EXPECT_FALSE(page.saveUnder());
    EXPECT_FALSE(page.restoreUnder());
}

TEST_F(VpageTest, SavingLeavesTheWindowActive) {
    Vpage page(windows, ScreenArea{10, 10, 60, 60}, true, false);
    page.saveUnder();
    // Neither saving nor restoring may switch the active window away from the page.
    EXPECT_EQ(windows.activeWindowId(), page.id());
    page.restoreUnder();
    EXPECT_EQ(windows.activeWindowId(), page.id());
}

}  // namespace
}  // namespace tavrel
