/*
 * Tests the PSF1 bitmap font parser and the stroke font parser on fonts built in memory, where a
 * glyph's contents show which glyph a code reached. Bitmap codes go through an optional unicode
 * table. Broken files are refused with an error message. Stroke text yields extents and strokes,
 * and parsing fails on garbage or when the font has no '?' glyph.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/raster/BitmapFont.h"
#include "ui/raster/StrokeFont.h"

namespace tavrel {
namespace {

// A PSF1 font of 256 8x8 glyphs: glyph n has every row n; with a unicode
// table that puts code point 'A' on glyph 7 and '?' on glyph 9.
std::vector<uint8_t> psf1(bool withTable) {
    // The third byte is 0x02 only when the table follows; the fourth gives 8 bytes, one per row,
    // for each glyph.
    std::vector<uint8_t> bytes = {0x36, 0x04, static_cast<uint8_t>(withTable ? 0x02 : 0x00), 8};
    // Every row of glyph n holds n, so any row read back names the glyph that was reached.
    for (int glyph = 0; glyph < 256; ++glyph) bytes.insert(bytes.end(), 8, static_cast<uint8_t>(glyph));
    if (!withTable) return bytes;
    for (int glyph = 0; glyph < 256; ++glyph) {
        // Glyph 7 lists 'A' and glyph 9 lists '?'. Glyphs 65 and 63 move to 0x2500 and 0x2501, so
        // 'A' and '?' are found only on glyphs 7 and 9; every other glyph keeps its own code.
        int code = glyph == 7 ? 'A' : glyph == 9 ? '?' : glyph == 'A' ? 0x2500 : glyph == '?' ? 0x2501 : glyph;
        // Each code is written low byte first, then 0xFF 0xFF ends that glyph's list.
        bytes.insert(bytes.end(), {static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>(code >> 8), 0xFF, 0xFF});
    }
    return bytes;
}

TEST(FontFileTest, BitmapFontMapsCodesThroughTheUnicodeTable) {
    std::string error;
    auto plain = BitmapFont::parse(psf1(false), error);
    ASSERT_TRUE(plain) << error;
    // With no table a code is the glyph index, so 'A' reaches glyph 65, whose rows are 65.
    EXPECT_EQ(plain->glyph('A')[0], 'A');

    auto mapped = BitmapFont::parse(psf1(true), error);
    ASSERT_TRUE(mapped) << error;
    EXPECT_EQ(mapped->glyph('A')[3], 7);
    EXPECT_EQ(mapped->glyph('B')[0], 'B');
    // Rows of 0 match neither glyph 7 nor glyph 9, the glyph that '?' maps to.
    EXPECT_EQ(mapped->glyph(7)[0], 0);  // code 7 (a control) has no glyph of its own
}

TEST(FontFileTest, MalformedBitmapFontsAreRefused) {
    std::vector<uint8_t> wrongSize = psf1(false);
    // Claims 16 rows per glyph while only 8 are stored, so the glyph data runs short.
    wrongSize[3] = 16;
    std::vector<uint8_t> truncated = psf1(false);
    // 1000 bytes is less than the 4-byte header plus 2048 bytes of glyphs.
    truncated.resize(1000);
    std::vector<uint8_t> psf2Huge = {0x72, 0xb5, 0x4a, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0,
                                     0xFF, 0xFF, 0xFF, 0x7F, 8, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0};
    const std::vector<uint8_t> cases[] = {{}, {0x36}, wrongSize, truncated, psf2Huge, {'n', 'o', 'p', 'e'}};
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        std::string error;
        EXPECT_FALSE(BitmapFont::parse(bytes, error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // A missing file fails in load as well, with no bytes to parse.
    EXPECT_FALSE(BitmapFont::load("/nonexistent/font.psf.gz", error));
}

TEST(FontFileTest, StrokeFontReadsExtentsStrokesAndWrappedRecords) {
    // Space, then '!' as two strokes, then '"' continued on a second line.
    std::string text =
        "12345  1JZ\n"
        "12345  6MWRFRT RRYQZ\n"
        "12345  3KY\n"
        "PFPM\n";
    std::string error;
    // Records fill successive codes from the space, so this text covers only space, '!' and '"';
    // the trailing empty lines add no glyph.
    auto font = StrokeFont::parse(text + std::string(60, '\n'), error);
    EXPECT_FALSE(font);  // no '?' glyph: nothing to show for unknown codes
    // One small glyph for each code from '#' to '?', so the '?' fallback now exists.
    for (int code = '#'; code <= '?'; ++code) text += "12345  2MWRR\n";
    font = StrokeFont::parse(text, error);
    ASSERT_TRUE(font) << error;
    const StrokeFont::Glyph& bang = font->glyph('!');
    // Extents are letters measured from 'R': 'M' is 5 below and 'W' 5 above.
    EXPECT_EQ(bang.left, -5);
    EXPECT_EQ(bang.right, 5);
    ASSERT_EQ(bang.segments.size(), 2u);
    // "RF" and "RT" give y = 'F' - 'R' = -12 and 'T' - 'R' = 2; the " R" pair lifts the pen and
    // starts the second stroke.
    EXPECT_EQ(bang.segments[0].y1, -12);
    EXPECT_EQ(bang.segments[0].y2, 2);
    const StrokeFont::Glyph& quote = font->glyph('"');
    EXPECT_EQ(quote.left, -7);
    ASSERT_EQ(quote.segments.size(), 1u);
    // The wrapped "PM" pair gives y = 'M' - 'R' = -5.
    EXPECT_EQ(quote.segments[0].y2, -5);
    // Code 200 has no record and takes the metrics of the '?' glyph.
    EXPECT_EQ(font->glyph(200).right, font->glyph('?').right);
}

TEST(FontFileTest, GarbageStrokeFontTextDoesNotCrash) {
    // Empty text, a bare record number, vertex counts larger than the data, a line of 'R' only,
    // bare CR LF lines and a negative count.
    const std::string cases[] = {"", "12345", "12345999", "12345  9AB", std::string(300, 'R'), "\r\n\r\n", "12345 -1AB"};
    for (const std::string& text : cases) {
        std::string error;
        EXPECT_FALSE(StrokeFont::parse(text, error)) << text;
    }
}

}  // namespace
}  // namespace tavrel
