/*
 * Tests ColumnPanel on the WindowTest fixture, whose windows, keys, graphics and pixel readers the
 * panel draws on. Columns are added up to MAX_COLUMNS and placed side by side in panel units. The
 * marks column (0) and the rule numbers column (1) keep their room, and later columns scroll
 * sideways. Rows are chosen with keys queued in the fixture beforehand. The drawing test maps
 * units to pixels as x times 6.39 and 479 minus y times 4.79.
 */
#include "ui/widgets/ColumnPanel.h"

#include <string>

#include "core/KeyCodes.h"
#include "WindowFixture.h"

namespace tavrel {
namespace {

// Each test gets a fresh panel bound to the fixture's windows.
class ColumnPanelTest : public testing::WindowTest {
protected:
    // Marks, rule numbers and the given number of variable columns of rows rows.
    void fill(int variables, int rows) {
        // Column 0 holds blank marks and column 1 holds numbers from 1; variable v is column 2 +
        // v, with "SYMBOL" in every row.
        panel.addColumn(-1, " ", 15);
        panel.addColumn(-1, " ", 15);
        for (int v = 0; v < variables; ++v) panel.addColumn(-1, "VARIABLE" + std::to_string(v), 14);
        for (int r = 0; r < rows; ++r) {
            panel.addCell(0, " ");
            panel.addCell(1, std::to_string(r + 1));
            for (int v = 0; v < variables; ++v) panel.addCell(2 + v, "SYMBOL");
        }
    }
    ColumnPanel panel{windows};
};

TEST_F(ColumnPanelTest, AddsColumnsUpToFortyTwo) {
    // Index 7 is beyond the columns in use and is appended as column 0. Index 0, once in use, is
    // set up again with a new title and colour. Index 42 is refused with -1, as is any addition
    // after MAX_COLUMNS.
    EXPECT_EQ(panel.addColumn(7, "A", 15), 0);  // outside the columns in use: appended
    EXPECT_EQ(panel.addColumn(-1, "B", 15), 1);
    EXPECT_EQ(panel.addColumn(0, "LONGER", 12), 0);  // set up again
    EXPECT_EQ(panel.column(0)->title(), "LONGER");
    EXPECT_EQ(panel.column(0)->textColor(), 12);
    EXPECT_EQ(panel.addColumn(42, "C", 15), -1);
    for (int i = 2; i < ColumnPanel::MAX_COLUMNS; ++i) ASSERT_EQ(panel.addColumn(-1, "x", 15), i);
    EXPECT_EQ(panel.addColumn(-1, "x", 15), -1);
    EXPECT_EQ(panel.count(), ColumnPanel::MAX_COLUMNS);
}

TEST_F(ColumnPanelTest, PlacesColumnsSideBySideAndStretchesTheLastThatFits) {
    fill(10, 5);
    // The arguments are left 1, top 90, right 60 and bottom 10 in panel units.
    panel.place(1, 90, 60, 10);
    const float cw = panel.charWidth();
    // Marks span 1.5 character widths and the numbers end at 3, where the first variable column
    // starts.
    EXPECT_FLOAT_EQ(cw, 8 / 6.39f);
    EXPECT_FLOAT_EQ(panel.column(0)->area().left, 1);
    EXPECT_FLOAT_EQ(panel.column(0)->area().right, 1 + 1.5f * cw);
    EXPECT_FLOAT_EQ(panel.column(2)->area().left, 1 + 3 * cw);
    const int last = panel.lastPlaced();
    // The last column placed is stretched to the right edge 60. At 9.5 characters it would still
    // have fitted, but a second column of that width after it would not.
    ASSERT_GT(last, 2);
    ASSERT_LT(last, 11);
    EXPECT_FLOAT_EQ(panel.column(last)->area().right, 60);
    EXPECT_LE(panel.column(last - 1)->area().right + 9.5f * cw, 60);
    EXPECT_GT(panel.column(last)->area().left + 2 * 9.5f * cw, 60);  // the next one did not fit
}

TEST_F(ColumnPanelTest, MarksAndNumbersKeepTheirRoomWhenTheRightEdgeLeavesNone) {
    fill(3, 5);
    paintPattern();
    const auto before = pixels();
    const float cw = 8 / 6.39f;
    struct Case {
        const char* name;
        float right;
        float placedRight;
    };
    // Right edges at or left of the numbers' minimum end still place column 1 to 1 + 3cw; 1 +
    // 3.25cw is used as given.
    const Case cases[] = {
        {"right edge at the screen's left", 0, 1 + 3 * cw},
        {"right edge at the panel's left", 1, 1 + 3 * cw},
        {"room for the marks only", 1 + 2 * cw, 1 + 3 * cw},
        {"a little more than both need", 1 + 3.25f * cw, 1 + 3.25f * cw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.place(1, 90, c.right, 10);
        EXPECT_EQ(panel.lastPlaced(), 1);
        EXPECT_FLOAT_EQ(panel.column(0)->area().right, 1 + 1.5f * cw);
        EXPECT_FLOAT_EQ(panel.column(1)->area().left, 1 + 1.5f * cw);
        EXPECT_FLOAT_EQ(panel.column(1)->area().right, c.placedRight);
        EXPECT_FLOAT_EQ(panel.placedRight(), c.placedRight);
        EXPECT_TRUE(panel.shown(1));
        EXPECT_FALSE(panel.shown(2));
    }
    // Drawn, the two columns stay inside their box: the screen around it is untouched.
    panel.place(1, 90, 0, 10);
    panel.drawColumns(true);
    // With cw = 8/6.39, the box spans pixel x 6 to 30 and y 47 to 432.
    const int left = static_cast<int>(1 * 6.39f), right = static_cast<int>((1 + 3 * cw) * 6.39f);
    const int top = static_cast<int>(479 - 90 * 4.79f), bottom = static_cast<int>(479 - 10 * 4.79f) + 1;
    const auto after = pixels();
    int changedOutside = 0;
    for (int y = 0; y < Framebuffer::HEIGHT; ++y)
        for (int x = 0; x < Framebuffer::WIDTH; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * Framebuffer::WIDTH + x;
            const bool inside = x >= left && x <= right && y >= top && y <= bottom;
            if (!inside && after[at] != before[at]) ++changedOutside;
        }
    EXPECT_EQ(changedOutside, 0);
    // Something was drawn inside the box.
    EXPECT_NE(after, before);
}

TEST_F(ColumnPanelTest, ScrollsRightUpToTheLastColumnAndBack) {
    fill(4, 3);  // columns 0 to 5
    panel.place(1, 90, 99, 10);
    // Five right scrolls stop at column 5, the last. Columns 0 and 1 stay shown and column 4
    // leaves the view.
    for (int i = 0; i < 5; ++i) panel.scrollRight();
    EXPECT_EQ(windows.firstScrolledColumn(), 5);
    EXPECT_TRUE(panel.shown(5));
    EXPECT_FALSE(panel.shown(4));
    EXPECT_TRUE(panel.shown(1));
    for (int i = 0; i < 5; ++i) panel.scrollLeft();
    // Scrolling left stops at column 2, the first variable column.
    EXPECT_EQ(windows.firstScrolledColumn(), 2);
}

TEST_F(ColumnPanelTest, SetsCellsAndTheMarkTitle) {
    fill(1, 3);
    panel.setCell(0, 1, '*');
    panel.setCell(0, 9, '*');
    EXPECT_EQ(panel.column(0)->lines()[1], "*");
    panel.setMarkTitle(true);
    // Mark title true gives "E" and false gives "X".
    EXPECT_EQ(panel.column(0)->title(), "E");
    panel.setMarkTitle(false);
    EXPECT_EQ(panel.column(0)->title(), "X");
}

TEST_F(ColumnPanelTest, ChoosingARowScrollsEveryShownColumnAlong) {
    fill(2, 40);
    panel.place(1, 60, 99, 20);
    panel.drawColumns(true);
    // Between 4 and 39 rows are visible, so moving down shown + 2 rows must scroll.
    const int shown = panel.column(1)->visible();
    ASSERT_GT(shown, 3);
    ASSERT_LT(shown, 40);
    for (int i = 0; i < shown + 2; ++i) keys.add({KEY_DOWN});
    keys.add({KEY_ENTER});
    const MenuChoice choice = panel.chooseRow(false, true);
    EXPECT_EQ(choice.index, shown + 2);
    const int top = panel.column(1)->topIndex();
    // Row shown + 2 is visible only when the top is at least 3, and every other column follows
    // that top.
    EXPECT_EQ(top, 3);
    for (int c : {0, 2, 3}) EXPECT_EQ(panel.column(c)->topIndex(), top) << c;
    EXPECT_FALSE(panel.column(1)->allLines());
    EXPECT_EQ(panel.column(1)->textColor(), 15);
}

TEST_F(ColumnPanelTest, ChoosingARowWithoutSavingRedrawsTheNumbersOnTheirOwnBackground) {
    fill(2, 5);
    panel.place(1, 60, 99, 20);
    panel.drawColumns(true);
    const auto before = pixels();
    keys.add({KEY_DOWN, KEY_UP, KEY_ENTER});
    EXPECT_EQ(panel.chooseRow(false, true).index, 0);
    const Menu& rows = *panel.column(1);
    // Down then Up returns to row 0. No menu-colour pixel is left in the numbers column, and the
    // screen matches the one before.
    const int menuColor = graphics.colorScheme().MENU_COLOR;
    EXPECT_EQ(count(menuColor, rows.left(), rows.top(), rows.right(), rows.bottom()), 0);
    EXPECT_TRUE(pixels() == before);
}

}  // namespace
}  // namespace tavrel
