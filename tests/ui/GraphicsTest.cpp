/*
 * Tests the Graphics layer over an in-memory framebuffer, scripted keys and a console that
 * collects messages. Startup searches for fonts along a search path, and the adapter class chooses
 * the colour scheme. Name tables end in an empty entry, and drawing wrappers take rectangles as
 * left, bottom, right, top. InputTextTest starts graphics before any key is read, then checks
 * inputText's returned text and compares the whole screen against text drawn by a separate
 * Painter.
 */
#include "ui/raster/Graphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "tests/support/CollectingMessageSink.h"
#include "tests/support/TempDirectory.h"
#include "ui/raster/FontSet.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/GraphicsNames.h"
#include "UiTestSupport.h"

namespace tavrel {
namespace {

class GraphicsTest : public ::testing::Test {
protected:
    Framebuffer screen;
    testing::ScriptedKeys keys;
    testing::CollectingMessageSink console;
    // Declared after the framebuffer, keys and console it refers to, so those members are built
    // first.
    Graphics graphics{screen, keys, console};
};

TEST_F(GraphicsTest, StartsWithFontsFromTheSearchPathAndSetsTheExtents) {
    // Before initGraphics the extent reads 640; once running it is the last pixel index, 639 by
    // 479.
    EXPECT_FALSE(graphics.ready());
    EXPECT_EQ(graphics.maxX(), 640.0f);
    ASSERT_TRUE(graphics.initGraphics());
    EXPECT_TRUE(graphics.ready());
    EXPECT_EQ(graphics.maxX(), 639.0f);
    EXPECT_EQ(graphics.maxY(), 479.0f);
    // A successful start writes nothing to the console.
    EXPECT_TRUE(console.lines.empty());
    graphics.closeGraphics();
    EXPECT_FALSE(graphics.ready());
}

TEST_F(GraphicsTest, MissingFontFailsWithTheMessageNamingThePackage) {
    testing::TempDirectory empty;
    // A search path holding only an empty directory leaves the bitmap font unfound.
    graphics.setFontSearchPath(FontSearchPath({empty.path()}));
    EXPECT_FALSE(graphics.initGraphics());
    EXPECT_FALSE(graphics.ready());
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0],
              "Error initializing graphic: font file Lat15-VGA8.psf.gz not found (install the package "
              "console-setup-linux)");
}

TEST_F(GraphicsTest, ProgramDirectoryHoldingTheFontsIsSearchedFirst) {
    testing::TempDirectory programDirectory;
    // Copies the bitmap font found on the default search path into the program directory, then
    // moves the search path elsewhere; driverPath records the program directory.
    std::filesystem::copy_file(FontSearchPath().find(FontSet::BITMAP_FILE), programDirectory.path() / FontSet::BITMAP_FILE);
    graphics.setFontSearchPath(FontSearchPath({"/usr/share/hershey-fonts"}));
    EXPECT_TRUE(graphics.locateGraphicsDriver(programDirectory.path().string()));
    EXPECT_EQ(graphics.state().driverPath, programDirectory.path().string());
    // The VGA adapter class keeps the colour scheme.
    EXPECT_FALSE(graphics.monochrome());
    EXPECT_EQ(graphics.state().adapterClass, ADAPTER_VGA);
}

TEST_F(GraphicsTest, MonochromeAdaptersSwitchToTheMonochromeScheme) {
    struct Case {
        DisplayDriver driver;
        uint8_t adapterClass;
        bool monochrome;
    };
    static constexpr Case CASES[] = {
        {DisplayDriver::MCGA, ADAPTER_MONO, true},         {DisplayDriver::EGA_MONO, ADAPTER_EGA_MONO, true},
        {DisplayDriver::DETECTION_ERROR, ADAPTER_UNKNOWN, true}, {DisplayDriver::EGA64, ADAPTER_EGA, false},
        {DisplayDriver::HERC_MONO, ADAPTER_HERC, false},   {DisplayDriver::NONE, ADAPTER_COMPAQ, false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(static_cast<int>(c.driver));
        // A fresh Graphics for each case, so no adapter class or scheme carries over from the case
        // before.
        Graphics fresh(screen, keys, console);
        fresh.setDisplayDriver(c.driver);
        fresh.locateGraphicsDriver("");
        EXPECT_EQ(fresh.state().adapterClass, c.adapterClass);
        EXPECT_EQ(fresh.monochrome(), c.monochrome);
        // MENU_COLOR tells the schemes apart: 7 in the monochrome one, 3 in colour.
        EXPECT_EQ(fresh.colorScheme().MENU_COLOR, c.monochrome ? 7 : 3);
    }
    EXPECT_EQ(adapterName(ADAPTER_EGA_MONO), "EGA MONO");
}

TEST_F(GraphicsTest, ColorSchemesWriteTheWholeTable) {
    // true selects monochrome: menu text 0, highlight text 15 on 0, and every display and variable
    // colour 15.
    graphics.applyColorScheme(true);
    const ColorScheme& mono = graphics.colorScheme();
    EXPECT_EQ(mono.MENU_TEXT_COLOR, 0);
    EXPECT_EQ(mono.HIGHLIGHT_TEXT_COLOR, 15);
    EXPECT_EQ(mono.HIGHLIGHT_COLOR, 0);
    for (int16_t color : mono.displayColors) EXPECT_EQ(color, 15);
    for (int16_t color : mono.variableColors) EXPECT_EQ(color, 15);
    // applyColorScheme(false) below rewrites every entry, so this override is lost and MENU_COLOR
    // reads 3 again.
    graphics.colorScheme().MENU_COLOR = 9;  // a settings override
    graphics.applyColorScheme(false);
    const ColorScheme& color = graphics.colorScheme();
    EXPECT_EQ(color.MENU_COLOR, 3);
    EXPECT_EQ(color.displayColors, (std::array<int16_t, 6>{2, 3, 3, 4, 2, 15}));
    EXPECT_EQ(color.variableColors[0], 14);
    EXPECT_EQ(color.variableColors[15], 0);
}

TEST_F(GraphicsTest, NameTablesEndWithAnEmptyName) {
    // An index past the last colour, such as 16, yields the same empty name that ends the table.
    EXPECT_EQ(COLOR_NAMES.back(), "");
    EXPECT_EQ(colorName(14), "YELLOW");
    EXPECT_EQ(colorName(16), "");
    EXPECT_EQ(LINE_STYLE_NAMES.back(), "");
    EXPECT_EQ(lineStyleName(10), "DASHDASHDOT");
    EXPECT_EQ(lineStylePattern(2), 0xFC78);
    EXPECT_EQ(videoModeName(18), "16 Color Graphic 640x480");
    // A mode number with no name, such as 8, gives "UNKNOWN".
    EXPECT_EQ(videoModeName(8), "UNKNOWN");
}

TEST_F(GraphicsTest, FilledRectangleHasTheFillInsideAndTheStyledOutline) {
    graphics.setDrawColor(15);
    graphics.setFillStyle(FILL_SOLID, 2);
    graphics.setLineStyle(LINE_USER, THICKNESS_NORMAL, 0xF0F0);
    graphics.drawRectangle(10, 30, 40, 10, true);  // left, bottom, right, top
    // The middle takes fill colour 2, while both corners take draw colour 15.
    EXPECT_EQ(screen.pixel(25, 20), 2);
    EXPECT_EQ(screen.pixel(10, 30), 15);
    EXPECT_EQ(screen.pixel(40, 10), 15);
    EXPECT_EQ(screen.pixel(10, 25), 2);  // a gap of the outline pattern shows the fill
    // The pixels just left and right of the edges stay 0, so neither fill nor outline spills.
    EXPECT_EQ(screen.pixel(9, 20), 0);
    EXPECT_EQ(screen.pixel(41, 20), 0);
}

TEST_F(GraphicsTest, WrappersTakeRectanglesAsLeftBottomRightTop) {
    // Left, bottom, right, top: the viewport spans x 100..300 and y 50..200.
    graphics.setViewport(100, 200, 300, 50, true);
    EXPECT_EQ(graphics.painter().viewport().top, 50);
    EXPECT_EQ(graphics.painter().viewport().bottom, 200);
    // The wrapper reorders its arguments into Painter's left, top, right, bottom order.
    EXPECT_EQ(graphics.imageSize(0, 149, 200, 0), Painter::imageSize(0, 0, 200, 149));
    graphics.putPixel(0, 0);
    // Points are relative to the viewport, so (0, 0) lands on its top-left corner at (100, 50), in
    // the starting draw colour 15.
    EXPECT_EQ(screen.pixel(100, 50), 15);
    graphics.setColors(4, 1);
    EXPECT_EQ(graphics.state().drawColor, 4);
    EXPECT_EQ(graphics.state().backColor, 1);
    graphics.clearViewport();
    // clearViewport fills with the back colour 1 that was just set.
    EXPECT_EQ(screen.pixel(100, 50), 1);
}

class InputTextTest : public GraphicsTest {
protected:
    // inputText needs running graphics and a key source; the scripted keys are handed over here so
    // it reads what each test adds.
    void SetUp() override {
        ASSERT_TRUE(graphics.initGraphics());
        graphics.setKeySource(&keys);
    }

    // The screen holds exactly this text in colour 14 at (20, 20).
    void expectScreenShows(std::string_view text) {
        Framebuffer expected;
        Painter painter(expected, &testing::systemFonts());
        painter.setColor(14);
        painter.outTextXY(20, 20, text);
        // Compares all 640 by 480 bytes, so stray or leftover pixels anywhere on the screen fail.
        EXPECT_EQ(0, std::memcmp(expected.data(), screen.data(), 640 * 480));
    }
};

TEST_F(InputTextTest, MenuKeysWithLimitOne) {
    keys.add({13});
    // Enter alone returns empty text.
    EXPECT_EQ(graphics.inputText(10, 10, 1, 15, 0), "");
    keys.add({128});
    uint64_t before = screen.changeCount();
    // Key 128 comes back as the byte 0x80, and the unchanged changeCount shows nothing was drawn.
    EXPECT_EQ(graphics.inputText(10, 10, 1, 15, 0), "\x80");
    EXPECT_EQ(screen.changeCount(), before);  // F1 draws nothing
    keys.add({'q'});
    EXPECT_EQ(graphics.inputText(10, 10, 1, 15, 0), "q");
    EXPECT_EQ(keys.left(), 0u);
    EXPECT_EQ(graphics.inputText(10, 10, 0, 15, 0), "");  // no room: nothing read
}

TEST_F(InputTextTest, BackspaceWipesTheLastCharacterAndTheNextTakesItsPlace) {
    keys.add({'a', 'b', 8, 'c', 10});
    // Key 8 erases 'b' from the text, and key 10 ends input like Enter.
    EXPECT_EQ(graphics.inputText(20, 20, 10, 14, 0), "ac");

    // The pixels of 'b' must be wiped, with 'c' drawn where 'b' was.
    expectScreenShows("ac");
}

TEST_F(InputTextTest, SilentKeysTakeNoRoomAndBackspaceOnNothingIsStored) {
    keys.add({8, 'x', 200, 8, 'y', 13});
    // The first backspace has nothing to erase and is kept as "\b". Key 200 leaves neither a
    // character nor pixels, and 'x' survives the second backspace.
    EXPECT_EQ(graphics.inputText(20, 20, 10, 14, 0), "\bxy");
    expectScreenShows("xy");
}

TEST_F(InputTextTest, TypingAtTheEndOfTheIntRangeDrawsNothingAndKeepsTheText) {
    keys.add({'a', 'b', 8, 'c', 13});
    // An x near INT_MAX puts the text off the screen: editing still yields "ac", and no pixel of
    // colour 14 appears.
    EXPECT_EQ(graphics.inputText(INT_MAX - 10, 20, 10, 14, 0), "ac");
    EXPECT_EQ(testing::countColor(screen, 14, 0, 0, 639, 479), 0);
}

TEST_F(InputTextTest, InputEndsAtTheLimit) {
    keys.add({'1', '2', '3', '4'});
    // Reaching the limit of 3 ends input without Enter, leaving the fourth key unread.
    EXPECT_EQ(graphics.inputText(0, 0, 3, 15, 0), "123");
    EXPECT_EQ(keys.left(), 1u);
}

}  // namespace
}  // namespace tavrel
