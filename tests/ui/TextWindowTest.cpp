/*
 * Tests TextWindow on the shared WindowTest fixture: where text lands in world coordinates, the
 * prompt that echoes typing and handles Backspace, and number entry through readInt and readReal.
 * Keys go into the fixture's keys queue before a prompt call, which takes them until Enter or its
 * length limit. parseTypedInt and parseTypedReal are also checked on their own: they read the
 * leading number and give zero on text they cannot read.
 */
#include "ui/widgets/TextWindow.h"

#include <cmath>

#include "core/KeyCodes.h"
#include "ui/raster/Painter.h"
#include "WindowFixture.h"

namespace tavrel {
namespace {

using TextWindowTest = testing::WindowTest;

TEST_F(TextWindowTest, TextSitsWithItsBottomLeftCornerOnTheWorldPoint) {
    TextWindow window(windows, ScreenArea{13, 15, 87, 85}, true, false);
    window.setTextStyle(14, TEXT_HORIZONTAL, FONT_BITMAP, 1);
    window.drawText(50.5f, 50.5f, "M");
    const int x = window.left() + window.toPixelX(50.5f);
    const int y = window.top() + window.toPixelY(50.5f);
    // The glyph cell runs from the world point up 8 rows and right 8 columns, so colour 14 must
    // appear in that box.
    EXPECT_GT(count(14, x, y - 7, x + 7, y), 8);
    EXPECT_EQ(count(14, x - 20, y - 30, x + 30, y - 8), 0);  // nothing above the glyph cell
    EXPECT_EQ(count(14, x - 20, y + 1, x + 30, y + 20), 0);  // nor below it
    // Each glyph is 8 pixels wide and tall; the pixel sizes are turned into world units through
    // the window's scale.
    EXPECT_FLOAT_EQ(window.textWidthWorld("MM"), 16 / window.scaleX());
    EXPECT_FLOAT_EQ(window.textHeightWorld("M"), 8 / window.scaleY());
}

// What the screen shows after a prompt and the typed text, drawn directly.
std::vector<uint8_t> expectedPrompt(std::string_view shown) {
    Framebuffer expected;
    Painter painter(expected, &testing::systemFonts());
    painter.setTextJustify(JUSTIFY_LEFT, JUSTIFY_BOTTOM);
    // The expected picture is drawn at the pixel where the prompt's world point lands, with the
    // same bottom-left justification.
    painter.outTextXY(100, 200, shown);
    return {expected.data(), expected.data() + Framebuffer::WIDTH * Framebuffer::HEIGHT};
}

TEST_F(TextWindowTest, PromptEchoesTypingAndBackspaceWipesTheLastCharacter) {
    TextWindow window(windows, ScreenArea{0, 0, 100, 100}, true, false);
    // With the full-screen window mapped to 0..639 by 0..479 and y up, world y 279 falls on screen
    // row 200.
    window.setWorld(0, 639, 0, 479);
    keys.add({'1', '2', KEY_BACKSPACE, '3', KEY_ENTER});
    const std::string typed = window.prompt("N? ", 100, 479 - 200, 20);
    EXPECT_EQ(typed, "13");
    // Backspace must also wipe the '2' from the screen, so the result equals a direct drawing of
    // "N? 13".
    EXPECT_TRUE(pixels() == expectedPrompt("N? 13"));
}

TEST_F(TextWindowTest, InputEndsAtTheLimitAndStoresKeysItDoesNotDraw) {
    TextWindow window(windows, ScreenArea{0, 0, 100, 100}, true, false);
    keys.add({KEY_F1, 'a', 'b', 'c'});
    // F1 uses up one of the three places; 'c' stays in the queue.
    EXPECT_EQ(window.prompt("", 10, 10, 3), std::string("\x80" "ab"));
    EXPECT_EQ(keys.left(), 1u);
    keys.add({KEY_ENTER});
    keys.add({KEY_BACKSPACE, KEY_ENTER});
    // The leftover 'c' fills the one-character limit, and the queued Enter then ends the next
    // prompt with nothing typed.
    EXPECT_EQ(window.prompt("", 10, 10, 1), "c");
    EXPECT_EQ(window.prompt("", 10, 10, 1), "");
    EXPECT_EQ(window.prompt("", 10, 10, 1), "\b");  // nothing typed yet: Backspace is a key
}

TEST_F(TextWindowTest, ReadsNumbersTypedAfterThePrompt) {
    TextWindow window(windows, ScreenArea{0, 0, 100, 100}, true, false);
    keys.add({'-', '1', '7', KEY_ENTER, '2', '.', '5', 'e', '1', KEY_ENTER});
    EXPECT_EQ(window.readInt("Value: ", 5, 20), -17);
    EXPECT_DOUBLE_EQ(window.readReal("Value: ", 5, 20), 25.0);
}

TEST(TypedNumberTest, ReadsTheLeadingNumberOrZero) {
    struct IntCase {
        const char* text;
        int16_t value;
    };
    static constexpr IntCase INTS[] = {
        {"42", 42},     {"  -7", -7},          {"+5", 5},          {"12abc", 12},       {"", 0},
        {"abc", 0},     {"-", 0},              {"99999", 32767},   {"-99999", -32768},  {"99999999999999999999", 32767},
    };
    for (const IntCase& c : INTS) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseTypedInt(c.text), c.value);
    }
    struct RealCase {
        const char* text;
        double value;
    };
    static constexpr RealCase REALS[] = {
        {"3.5", 3.5}, {" -.5", -0.5}, {"1e3", 1000}, {"2.5x", 2.5}, {"", 0},
        {"inf", 0},   {"nan", 0},     {"1e999", 0},  {"0x10", 0},   {"x", 0},
    };
    for (const RealCase& c : REALS) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(parseTypedReal(c.text), c.value);
    }
}

}  // namespace
}  // namespace tavrel
