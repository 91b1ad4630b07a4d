/*
 * Tests Painter text: measuring, drawing bitmap and stroked glyphs, justification, vertical text
 * and the current position. The painters get their fonts from systemFonts(). FONT_BITMAP uses 8 x
 * 8 glyphs scaled by the size. A painter with no font set draws no text, yet it still measures the
 * bitmap font and gives 0 for FONT_SMALL. glyphBit reads one bit of a font glyph, so drawn pixels
 * can be checked against the font itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ui/raster/BitmapFont.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Painter.h"
#include "UiTestSupport.h"

namespace tavrel {
namespace {

using testing::systemFonts;

bool glyphBit(char c, int row, int column) {
    // Each row byte holds column 0 in bit 7, so column c is bit 7 - c.
    return (systemFonts().bitmap().glyph(static_cast<uint8_t>(c))[static_cast<std::size_t>(row)] >> (7 - column)) & 1;
}

TEST(PainterTextTest, TextMetricsFollowFontAndSize) {
    Framebuffer screen;
    Painter painter(screen, &systemFonts());
    struct Case {
        int font, size;
        int width, height;  // of "ABC"; -1: only checked for being positive
    };
    static constexpr Case CASES[] = {
        {FONT_BITMAP, 1, 24, 8}, {FONT_BITMAP, 3, 72, 24}, {FONT_BITMAP, 0, 24, 8},
        {FONT_SMALL, 4, -1, 7},  {FONT_SMALL, 8, -1, 21},  {FONT_TRIPLEX, 4, -1, 24},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(::testing::Message() << "font " << c.font << " size " << c.size);
        painter.setTextStyle(c.font, TEXT_HORIZONTAL, c.size);
        EXPECT_EQ(painter.textHeight("ABC"), c.height);
        if (c.width >= 0) {
            EXPECT_EQ(painter.textWidth("ABC"), c.width);
        }
        EXPECT_GT(painter.textWidth("ABC"), painter.textWidth("AB"));
        // Empty text measures 0 in every font.
        EXPECT_EQ(painter.textWidth(""), 0);
    }
    painter.setTextStyle(FONT_SMALL, TEXT_HORIZONTAL, 4);
    EXPECT_LT(painter.textWidth("MMMM"), 4 * 8);  // the small font is smaller than the bitmap font
}

TEST(PainterTextTest, BitmapGlyphIsDrawnBitForBitAndScaled) {
    Framebuffer screen;
    Painter painter(screen, &systemFonts());
    painter.setColor(12);
    painter.outTextXY(0, 0, "A");
    painter.setTextStyle(FONT_BITMAP, TEXT_HORIZONTAL, 2);
    // At size 2 each glyph bit becomes a 2 x 2 block. The loop checks the lower-right pixel of
    // each block, at (100 + 2c + 1, 2r + 1).
    painter.outTextXY(100, 0, "A");
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            int expected = glyphBit('A', row, column) ? 12 : 0;
            EXPECT_EQ(screen.pixel(column, row), expected) << row << "," << column;
            EXPECT_EQ(screen.pixel(100 + 2 * column + 1, 2 * row + 1), expected) << row << "," << column;
        }
    }
    // The first glyph has more than 8 lit pixels, so the loop above cannot pass on a blank glyph.
    EXPECT_GT(testing::countColor(screen, 12, 0, 0, 7, 7), 8);
}

TEST(PainterTextTest, JustificationPlacesTheTextBoxAroundThePoint) {
    Framebuffer reference, justified;
    Painter direct(reference, &systemFonts()), painter(justified, &systemFonts());
    // Default justification puts the top-left of the text at the point, which covers rows 13..20.
    direct.outTextXY(100, 13, "Hi");
    painter.setTextJustify(JUSTIFY_LEFT, JUSTIFY_BOTTOM);
    painter.outTextXY(100, 20, "Hi");  // the last row of the text is row 20
    EXPECT_EQ(0, std::memcmp(reference.data(), justified.data(), 640 * 480));

    Framebuffer centred;
    Painter centring(centred, &systemFonts());
    centring.setTextJustify(JUSTIFY_CENTER, JUSTIFY_CENTER);
    // "Hi" is 16 x 8, so when centred on (108,17) its box starts at (100,13), as in the reference.
    centring.outTextXY(108, 17, "Hi");
    EXPECT_EQ(0, std::memcmp(reference.data(), centred.data(), 640 * 480));
}

TEST(PainterTextTest, VerticalTextIsTurnedCounterClockwiseAndReadsUpward) {
    Framebuffer screen;
    Painter painter(screen, &systemFonts());
    painter.setTextStyle(FONT_BITMAP, TEXT_VERTICAL, 1);
    painter.setTextJustify(JUSTIFY_LEFT, JUSTIFY_BOTTOM);
    // Turned counter-clockwise, glyph row r goes to screen column 50 + r and glyph column c to
    // screen row 100 - c. Each later character sits 8 rows higher.
    painter.outTextXY(50, 100, "AB");
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            // 'A' occupies rows 93..100, 'B' the eight rows above; glyph tops face left.
            EXPECT_EQ(screen.pixel(50 + row, 100 - column) != 0, glyphBit('A', row, column)) << row << "," << column;
            EXPECT_EQ(screen.pixel(50 + row, 92 - column) != 0, glyphBit('B', row, column)) << row << "," << column;
        }
    }
    // Bottom justification leaves nothing below row 100.
    EXPECT_EQ(testing::countColor(screen, 15, 0, 101, 639, 479), 0);
}

TEST(PainterTextTest, StrokedTextDrawsWithinItsBoxAndOutTextAdvances) {
    Framebuffer screen;
    Painter painter(screen, &systemFonts());
    // Size 4 of this font is 24 rows high, as the metrics test expects.
    painter.setTextStyle(FONT_TRIPLEX, TEXT_HORIZONTAL, 4);
    painter.setTextJustify(JUSTIFY_LEFT, JUSTIFY_BOTTOM);
    painter.moveTo(100, 200);
    painter.outText("HE");
    int width = painter.textWidth("HE");
    // Left-justified outText moves the current x by the text's width.
    EXPECT_EQ(painter.position().x, 100 + width);
    // Capitals stand on the baseline (row 200) and reach up textHeight rows.
    EXPECT_GT(testing::countColor(screen, 15, 100, 200 - 23, 100 + width, 200), 20);
    // All ink stays within rows 175..201.
    EXPECT_EQ(testing::countColor(screen, 15, 0, 0, 639, 200 - 26), 0);
    EXPECT_EQ(testing::countColor(screen, 15, 0, 202, 639, 479), 0);

    painter.setTextJustify(JUSTIFY_CENTER, JUSTIFY_BOTTOM);
    painter.outText("X");
    EXPECT_EQ(painter.position().x, 100 + width);  // only left-justified text advances
}

TEST(PainterTextTest, WithoutFontsTextDrawsNothingButTheBitmapFontStillMeasures) {
    Framebuffer screen;
    Painter painter(screen);
    painter.outTextXY(0, 0, "ABC");
    // With no font set the bitmap font still measures 3 x 8 = 24 but draws nothing, and the small
    // font measures 0.
    EXPECT_EQ(painter.textWidth("ABC"), 24);
    painter.setTextStyle(FONT_SMALL, TEXT_HORIZONTAL, 4);
    EXPECT_EQ(painter.textWidth("ABC"), 0);
    painter.outTextXY(0, 0, "ABC");
    EXPECT_EQ(testing::countColor(screen, 15, 0, 0, 639, 479), 0);
}

}  // namespace
}  // namespace tavrel
