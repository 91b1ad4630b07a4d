/*
 * Tests the PCL hard copy of a screen area and Graphics::printScreen, which appends that copy to
 * the print file. pclHardCopy returns bytes: a setup string chosen by rotation, one raster row per
 * screen row of the area (or per column, read upward, when rotated), then an end string. Each row
 * packs one bit per pixel, set where the pixel differs from the paper colour at (0,0), drops its
 * trailing zero bytes and carries its byte count in its header. printScreen returns false and
 * reports the system error text to the message sink. The fault tests check that earlier contents
 * and every copy reported as printed stay whole.
 */
#include "ui/raster/PclHardCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/MessageSink.h"
#include "tests/support/CollectingMessageSink.h"
#include "tests/support/FailingFileOperations.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/WriteFaultSweep.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Graphics.h"
#include "ui/raster/Painter.h"
#include "UiTestSupport.h"

namespace tavrel {
namespace {

// SETUP comes before an unrotated copy, ROTATED_SETUP before a rotated one, and END after the last
// row.
const std::string SETUP = "\x1b*p280x170Y\x1b*t100R\x1b*r0F\x1b*r1A";
const std::string ROTATED_SETUP = "\x1b*p180x220Y\x1b*t75R\x1b*r0F\x1b*r1A";
const std::string END = std::string("\x1b*rB") + '\f';

// A std::string lets EXPECT_EQ compare against the literals and print any difference.
std::string asText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(PclHardCopyTest, RowsArePackedFromBit7AndTrailingZeroBytesAreDropped) {
    struct Case {
        std::vector<int> setPixels;  // x of the pixels that differ from paper in a 12-pixel row
        std::string row;
    };
    // Pixel 8 alone gives bytes 0x00 0x80, so the count is 2. Pixels 0..7 and 11 give 0xff then
    // 0x10, pixel 11 being bit 4 of the second byte. A row with no set pixel keeps zero bytes.
    const Case cases[] = {
        {{}, std::string("\x1b*b00W")},
        {{0}, std::string("\x1b*b01W\x80")},
        {{8}, std::string("\x1b*b02W") + '\0' + "\x80"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 11}, std::string("\x1b*b02W\xff\x10")},
    };
    for (const Case& c : cases) {
        Framebuffer screen;
        screen.fill(7);  // the paper colour, taken from (0, 0)
        // Colour 0 differs from the paper, so each listed x becomes a set bit.
        for (int x : c.setPixels) screen.setPixel(x, 1, 0);
        SCOPED_TRACE(::testing::PrintToString(c.setPixels));
        EXPECT_EQ(asText(pclHardCopy(screen, 0, 1, 11, 1, false)), SETUP + c.row + END);
    }
}

TEST(PclHardCopyTest, RotatedCopiesReadEachColumnUpward) {
    Framebuffer screen;
    screen.setPixel(5, 19, 3);  // bottom of column 5
    screen.setPixel(6, 10, 3);  // top of column 6
    // Column 5 is read upward from row 19, so its one pixel is bit 7 of its first byte. Column 6
    // reaches row 10 as its tenth pixel, which is bit 6 of its second byte (0x40).
    std::string expected = ROTATED_SETUP + std::string("\x1b*b01W\x80") + std::string("\x1b*b02W") + '\0' + "\x40" + END;
    EXPECT_EQ(asText(pclHardCopy(screen, 5, 10, 6, 19, true)), expected);
}

TEST(PclHardCopyTest, RowsWiderThan640PixelsAreCutAndEmptyAreasSendNoRows) {
    Framebuffer screen;
    screen.fill(1);
    // With (0,0) at 0 the paper is 0, so every other pixel, colour 1, is a set bit. The 901-pixel
    // row is cut to 640 pixels, which is 80 bytes.
    screen.setPixel(0, 0, 0);
    std::string bytes = asText(pclHardCopy(screen, 0, 5, 900, 5, false));
    EXPECT_EQ(bytes.substr(SETUP.size(), 6), "\x1b*b80W");
    EXPECT_EQ(bytes.size(), SETUP.size() + 6 + 80 + END.size());
    // Corners in reverse order give an empty area: setup and end with no rows.
    EXPECT_EQ(asText(pclHardCopy(screen, 10, 10, 5, 5, false)), SETUP + END);
}

TEST(PclHardCopyTest, PrintScreenAppendsToThePrintFile) {
    testing::TempDirectory directory;
    Framebuffer screen;
    testing::ScriptedKeys keys;
    testing::CollectingMessageSink console;
    Graphics graphics(screen, keys, console);
    graphics.setPrintFile(directory.path() / "copy.pcl");
    // printScreen appends, so two calls leave two identical copies.
    ASSERT_TRUE(graphics.printScreen(0, 0, 7, 0, false));
    ASSERT_TRUE(graphics.printScreen(0, 0, 7, 0, false));
    std::ifstream in(directory.path() / "copy.pcl", std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string one = SETUP + "\x1b*b00W" + END;
    EXPECT_EQ(content, one + one);
    // A print file in a missing directory makes printScreen fail with exactly one console message.
    graphics.setPrintFile(directory.path() / "missing" / "copy.pcl");
    EXPECT_FALSE(graphics.printScreen(0, 0, 7, 0, false));
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].find("Cannot print the screen: "), std::string::npos) << console.lines[0];
}

TEST(PclHardCopyTest, AFailedWriteIsReportedAndKeepsWhatThePrintFileHeld) {
    // A failure at write and a failure at close, both with ENOSPC, must each be reported with the
    // system error text and must not lose the earlier contents.
    for (auto call : {testing::FailingFileOperations::Call::WRITE, testing::FailingFileOperations::Call::CLOSE}) {
        testing::TempDirectory directory;
        const std::string printFile = directory.writeFile("copy.pcl", "earlier copy");
        Framebuffer screen;
        testing::ScriptedKeys keys;
        testing::CollectingMessageSink console;
        testing::FailingFileOperations failing(call, ENOSPC);
        Graphics graphics(screen, keys, console, failing);
        graphics.setPrintFile(printFile);
        EXPECT_FALSE(graphics.printScreen(0, 0, 7, 0, false));
        ASSERT_EQ(console.lines.size(), 1u);
        EXPECT_NE(console.lines[0].find(std::strerror(ENOSPC)), std::string::npos) << console.lines[0];
        std::ifstream in(printFile, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only the first 12 bytes are compared: the earlier contents must survive the failed copy.
        EXPECT_EQ(content.substr(0, 12), "earlier copy");
    }
}

// Each write, flush and close failing in turn over three hard copies: the
// print file holds what it held and then exactly the copies reported as
// printed, each whole; every failure was reported.
TEST(PclHardCopyTest, EveryWriteFailureIsReportedAndLeavesOnlyWholeCopies) {
    Framebuffer screen;
    const auto contentsOf = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    testing::TempDirectory clean;
    std::string copy;
    {
        // A reference copy printed through the default file operations gives the exact bytes that
        // one copy appends.
        testing::ScriptedKeys keys;
        testing::CollectingMessageSink console;
        Graphics graphics(screen, keys, console);
        graphics.setPrintFile((clean.path() / "one.pcl").string());
        ASSERT_TRUE(graphics.printScreen(0, 0, 7, 1, false));
        copy = contentsOf((clean.path() / "one.pcl").string());
    }
    // sweepWriteFaults calls this lambda with a failing file operations object and the fault it
    // injects. Each call starts from a fresh directory and print file.
    testing::sweepWriteFaults([&](testing::FailingFileOperations& files, const testing::WriteFault& fault) {
        testing::TempDirectory directory;
        const std::string printFile = directory.writeFile("copy.pcl", "earlier copy");
        testing::ScriptedKeys keys;
        testing::CollectingMessageSink console;
        Graphics graphics(screen, keys, console, files);
        graphics.setPrintFile(printFile);
        std::string expected = "earlier copy";
        std::size_t failures = 0;
        for (int n = 0; n < 3; ++n) {
            // A copy counts as printed only when printScreen returns true, and then the file must
            // have gained exactly one whole copy.
            if (graphics.printScreen(0, 0, 7, 1, false)) {
                expected += copy;
            } else {
                ++failures;
            }
        }
        EXPECT_EQ(contentsOf(printFile), expected);
        // There is one console line per failed copy, and each names the injected error.
        ASSERT_EQ(console.lines.size(), failures);
        for (const std::string& line : console.lines) EXPECT_NE(line.find(std::strerror(fault.error)), std::string::npos) << line;
    });
}

}  // namespace
}  // namespace tavrel
