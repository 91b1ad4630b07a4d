// What the screens of the built tvr program show and print, driven headless
// with key files: hard copies against screenshots of the same screen, and
// help files far larger than the bundled one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PngPixels.h"
#include "TvrFixture.h"
#include "tests/support/PclPages.h"
#include "tests/support/TextFile.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;
using testing::PclPage;
using testing::PngPixels;
using testing::TvrTest;

constexpr int SCREEN_WIDTH = 640;
constexpr int PRINTED_ROWS = 480 - 28;  // all but the function-key bar

bool sameColor(const PngPixels& png, int x1, int y1, int x2, int y2) {
    const std::size_t a = (static_cast<std::size_t>(y1) * png.width + x1) * 3;
    const std::size_t b = (static_cast<std::size_t>(y2) * png.width + x2) * 3;
    return png.rgb[a] == png.rgb[b] && png.rgb[a + 1] == png.rgb[b + 1] && png.rgb[a + 2] == png.rgb[b + 2];
}

// Compares a printed page with the screenshot dot by dot: a pixel prints
// black unless it has the colour of the top left pixel. Upright pages print
// screen rows left to right; rotated ones print screen columns bottom up.
// Returns the first difference, empty when none.
std::string pageDifference(const PclPage& page, const PngPixels& png, bool rotated) {
    const int rows = rotated ? SCREEN_WIDTH : PRINTED_ROWS;
    const int dots = rotated ? PRINTED_ROWS : SCREEN_WIDTH;
    if (page.rows.size() != static_cast<std::size_t>(rows))
        return "raster rows: " + std::to_string(page.rows.size()) + " instead of " + std::to_string(rows);
    for (int r = 0; r < rows; ++r) {
        if (page.rows[static_cast<std::size_t>(r)].size() > static_cast<std::size_t>((dots + 7) / 8 * 8))
            return "raster row " + std::to_string(r) + " is longer than the screen";
        for (int i = 0; i < dots; ++i) {
            const int x = rotated ? r : i;
            const int y = rotated ? PRINTED_ROWS - 1 - i : r;
            const bool black = !sameColor(png, x, y, 0, 0);
            if (page.dot(static_cast<std::size_t>(r), static_cast<std::size_t>(i)) != black)
                return "screen pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") prints " +
                       (black ? "white" : "black");
        }
    }
    return {};
}

TEST_F(TvrTest, HardCopiesPrintTheScreenThatTheScreenshotShows) {
    struct Case {
        const char* name;
        std::string keys;  // ends where the screen is shot and printed both ways
        std::string arguments;
    };
    const Case cases[] = {
        {"main menu, nothing loaded", "", ""},
        {"main menu over the monitor", "", heating()},
        {"a run after some steps", "R S 9 5 ", heating()},
        {"the monitor in another display mode", "D 4 ", heating()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(directory.path() / "tvrprint.pcl");
        for (const fs::path& shot : screenshots()) fs::remove(shot);
        const std::string ending = c.keys.rfind("R S", 0) == 0 ? "%ESC %ALTQ" : "%ALTQ";
        expectQuitCleanly(tvr(c.keys + "%CTRLPRTSC %CTRLV %CTRLP " + ending, c.arguments));

        const std::vector<fs::path> shots = screenshots();
        ASSERT_EQ(shots.size(), 1u);
        const PngPixels png = PngPixels::read(shots[0]);
        ASSERT_EQ(png.width, SCREEN_WIDTH);
        ASSERT_EQ(png.height, 480);
        ASSERT_GT(png.colorCount(), 2u);

        const testing::PclDecoding print = testing::decodePclPages(testing::fileText(directory.path() / "tvrprint.pcl"));
        ASSERT_TRUE(print.ok) << "malformed at byte " << print.badOffset;
        ASSERT_EQ(print.pages.size(), 2u);
        EXPECT_EQ(print.pages[0].setup.front(), "p280x170Y");
        EXPECT_EQ(print.pages[1].setup.front(), "p180x220Y");
        EXPECT_EQ(pageDifference(print.pages[0], png, false), "") << "Ctrl-V";
        EXPECT_EQ(pageDifference(print.pages[1], png, true), "") << "Ctrl-P";
    }
}

// A help file of generated topics, each with one line of text. Topic names
// differ before their last character, which matching ignores.
std::string generatedHelpFile(int topics) {
    std::string text;
    char line[48];
    for (int i = 0; i < topics; ++i) {
        std::snprintf(line, sizeof line, "@TOPIC%06d.\ntext of topic %d\n", i, i);
        text += line;
    }
    return text;
}

TEST_F(TvrTest, HelpIndexPastSixteenBitLineNumbersOpensItsLastTopic) {
    directory.writeFile("tvr.hlp", generatedHelpFile(32769));
    expectQuitCleanly(tvr("H %END %ENTER %CTRLPRTSC %ESC H %END %UP %ENTER %ESC %ALTQ", heating()));
    EXPECT_EQ(screenshots().size(), 1u);
}

}  // namespace
}  // namespace tavrel
