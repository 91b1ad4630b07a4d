/*
 * Checks the path from screen to PNG file: writeScreenPng and writePalettePng turn a Framebuffer
 * or a raw array of colour numbers into a palette PNG. readPng decodes that file through libpng's
 * simplified API so the test can compare it with EGA_PALETTE. FailingFileOperations and /dev/full
 * inject failures into open, write, flush, close and rename. Each failure must be reported with
 * the path and the errno text, and must leave no partial file and no damaged old one. Graphics
 * also takes key 183 out of key reads and saves the screen under the next free tvrNNNN.png name in
 * the directory given to setScreenshotDirectory.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/CollectingMessageSink.h"
#include "tests/support/FailingFileOperations.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/WriteFaultSweep.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Graphics.h"
#include "ui/raster/PngWriter.h"
#include "ui/raster/ScreenshotKeyFilter.h"
#include "UiTestSupport.h"

namespace tavrel {
namespace {

// The pixels of a PNG file as RGB, and whether it is a palette image.
struct ReadPng {
    // Stays false unless png_image_finish_read succeeds, so callers check it before reading rgb.
    bool ok = false;
    bool palette = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

ReadPng readPng(const std::filesystem::path& file) {
    ReadPng result;
    png_image image;
    // The simplified libpng API needs a zeroed png_image with its version set before begin_read.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return result;
    // This must be read before the next line overwrites format, or every file would look like
    // plain RGB.
    result.palette = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    // Asks libpng to expand palette entries to 3 bytes per pixel, so pixel (x, y) starts at byte 3
    // * (y * width + x).
    image.format = PNG_FORMAT_RGB;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    // PNG_IMAGE_SIZE uses the format just set: a 640x480 RGB image needs 921,600 bytes.
    result.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng use the packed width of 3 * width bytes.
    result.ok = png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr) != 0;
    return result;
}

TEST(ScreenCopyTest, PngHoldsTheScreenInThePaletteColours) {
    testing::TempDirectory directory;
    Framebuffer screen;
    // Colour numbers 0 to 15 go into the first 16 pixels of row 0, so pixel x should decode to
    // palette entry x.
    for (int x = 0; x < 16; ++x) screen.setPixel(x, 0, x);
    // The bottom-right pixel's blue byte is the last byte of the decoded buffer, which is checked
    // below.
    screen.setPixel(639, 479, 14);
    std::string error;
    ASSERT_TRUE(writeScreenPng(directory.path() / "screen.png", screen, error)) << error;
    ReadPng png = readPng(directory.path() / "screen.png");
    ASSERT_TRUE(png.ok);
    EXPECT_TRUE(png.palette);
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 480);
    for (int x = 0; x < 16; ++x) {
        const PaletteColor& c = EGA_PALETTE[static_cast<std::size_t>(x)];
        EXPECT_EQ(png.rgb[3 * x], c.red) << x;
        EXPECT_EQ(png.rgb[3 * x + 1], c.green) << x;
        EXPECT_EQ(png.rgb[3 * x + 2], c.blue) << x;
    }
    EXPECT_EQ(png.rgb.back(), EGA_PALETTE[14].blue);

    // The parent directory does not exist, so the open fails and error must be filled in.
    EXPECT_FALSE(writeScreenPng(directory.path() / "no" / "such.png", screen, error));
    EXPECT_FALSE(error.empty());
}

TEST(ScreenCopyTest, AnEmptyImageIsRefusedAndNoFileMade) {
    testing::TempDirectory directory;
    const uint8_t pixel = 3;
    const struct {
        const uint8_t* pixels;
        int width, height;
    } cases[] = {{nullptr, 4, 4}, {&pixel, 0, 1}, {&pixel, 1, 0}, {&pixel, -1, 1}};
    for (const auto& c : cases) {
        std::string error;
        // encodePalettePng gives the bare reason, while writePalettePng puts the path and ": " in
        // front of it.
        EXPECT_TRUE(encodePalettePng(c.pixels, c.width, c.height, error).empty());
        EXPECT_EQ(error, "empty image");
        const auto file = directory.path() / "empty.png";
        EXPECT_FALSE(writePalettePng(file, c.pixels, c.width, c.height, error));
        EXPECT_EQ(error, file.string() + ": empty image");
        // The refusal comes before any file is opened.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST(ScreenCopyTest, APictureTooWideForPngIsRefusedWithTheReason) {
    testing::TempDirectory directory;
    const std::vector<uint8_t> row(1000001, 2);  // PNG writers take at most 1,000,000 pixels a row
    std::string error;
    const auto file = directory.path() / "wide.png";
    EXPECT_FALSE(writePalettePng(file, row.data(), static_cast<int>(row.size()), 1, error));
    // rfind from position 0 works as a prefix test: the message must start with the path and ": ".
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    EXPECT_GT(error.size(), file.string().size() + 2) << "no reason given";
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A picture of noise: more bytes than a file holds back before writing.
TEST(ScreenCopyTest, AFailedWriteOfALargePictureIsReportedAndLeavesNothing) {
    testing::TempDirectory directory;
    std::vector<uint8_t> pixels(1000 * 1000);
    uint32_t state = 1;
    for (uint8_t& pixel : pixels) {
        // A linear congruential step: the top 4 bits of the 32-bit state give colour numbers 0 to
        // 15 with no pattern.
        state = state * 1664525u + 1013904223u;
        pixel = static_cast<uint8_t>(state >> 28);
    }
    // Every write call fails with ENOSPC, while the other file calls go through.
    testing::FailingFileOperations failing(testing::FailingFileOperations::Call::WRITE, ENOSPC);
    std::string error;
    EXPECT_FALSE(writePalettePng(directory.path() / "noise.png", pixels.data(), 1000, 1000, error, failing));
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    // The empty directory shows that no temporary file was left behind either.
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}

TEST(ScreenCopyTest, ScreenshotsTakeTheNextFreeNumber) {
    testing::TempDirectory directory;
    EXPECT_EQ(nextScreenshotPath(directory.path()), directory.path() / "tvr0001.png");
    directory.writeFile("tvr0001.png", "");
    directory.writeFile("tvr0003.png", "");
    // Gaps are filled first: with 0001 and 0003 present, 0002 is the next free name.
    EXPECT_EQ(nextScreenshotPath(directory.path()), directory.path() / "tvr0002.png");
    directory.writeFile("tvr0002.png", "");
    // With 0001 to 0003 taken, the search moves on to 0004.
    EXPECT_EQ(nextScreenshotPath(directory.path()), directory.path() / "tvr0004.png");
}

TEST(ScreenCopyTest, TheScreenshotKeyIsTakenOutOfEveryKeyRead) {
    testing::TempDirectory directory;
    Framebuffer screen;
    // The keys are 'a', the screenshot key, 'b', and the screenshot key again.
    testing::ScriptedKeys keyboard{'a', 183, 'b', 183};
    testing::CollectingMessageSink console;
    Graphics graphics(screen, keyboard, console);
    graphics.setScreenshotDirectory(directory.path());
    screen.setPixel(1, 1, 12);

    EXPECT_EQ(graphics.keys().getKey(), 'a');
    EXPECT_EQ(graphics.keys().getKey(), 'b');  // 183 skipped, screen saved
    EXPECT_TRUE(std::filesystem::exists(directory.path() / "tvr0001.png"));
    // keyPressed also swallows the trailing 183, saves tvr0002.png, and reports false because
    // nothing else is waiting.
    EXPECT_FALSE(graphics.keys().keyPressed());  // only 183 was waiting
    EXPECT_TRUE(std::filesystem::exists(directory.path() / "tvr0002.png"));
    // A screenshot that succeeds writes nothing to the console.
    EXPECT_TRUE(console.lines.empty());
    ReadPng png = readPng(directory.path() / "tvr0002.png");
    ASSERT_TRUE(png.ok);
    // Pixel (1, 1) is index 640 + 1 on a 640-wide screen, and its red byte is at three times that
    // index.
    EXPECT_EQ(png.rgb[3 * (640 + 1)], EGA_PALETTE[12].red);

    // A key source installed later is filtered too, and keyPressed keeps what it took.
    testing::ScriptedKeys keyFile{183, 'z'};
    graphics.setKeySource(&keyFile);
    // keyPressed reads 183 (a screenshot), then reads 'z' and holds it, which is why keyFile is
    // empty afterwards.
    EXPECT_TRUE(graphics.keys().keyPressed());
    EXPECT_EQ(keyFile.left(), 0u);
    EXPECT_EQ(graphics.keys().getKey(), 'z');
    EXPECT_TRUE(std::filesystem::exists(directory.path() / "tvr0003.png"));
}

TEST(ScreenCopyTest, AFailedScreenshotIsReported) {
    testing::TempDirectory directory;
    Framebuffer screen;
    testing::ScriptedKeys keyboard{183, 'a'};
    testing::CollectingMessageSink console;
    Graphics graphics(screen, keyboard, console);
    // The directory is missing, so the save fails, yet getKey still delivers 'a' and the failure
    // becomes one console line.
    graphics.setScreenshotDirectory(directory.path() / "missing");
    EXPECT_EQ(graphics.keys().getKey(), 'a');
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].find("Cannot save the screen"), std::string::npos);
}

TEST(ScreenCopyTest, AFailedPngWriteKeepsTheOldFileAndLeavesNothingBehind) {
    using Call = testing::FailingFileOperations::Call;
    Framebuffer screen;
    // Each file call fails in turn; SCOPED_TRACE shows the enum as an integer.
    for (Call call : {Call::OPEN, Call::WRITE, Call::FLUSH, Call::CLOSE, Call::RENAME}) {
        SCOPED_TRACE(static_cast<int>(call));
        testing::TempDirectory directory;
        // An existing file with known content must survive any failed replacement.
        const std::string file = directory.writeFile("screen.png", "old picture");
        testing::FailingFileOperations failing(call, EIO);
        std::string error;
        EXPECT_FALSE(writeScreenPng(file, screen, error, failing));
        EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
        std::ifstream in(file, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, "old picture");
        // Exactly one entry is left, so no temporary file remains beside the old one.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()),
                                std::filesystem::directory_iterator()), 1);
    }
}

TEST(ScreenCopyTest, AScreenshotOntoAFullDeviceIsReportedAndTheLinkStays) {
    // Writes to /dev/full fail with ENOSPC; systems without it skip the test.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    testing::TempDirectory directory;
    const std::filesystem::path link = directory.path() / "screen.png";
    // The write goes through a symlink, which must still be a link afterwards and not a regular
    // file.
    std::filesystem::create_symlink("/dev/full", link);
    Framebuffer screen;
    std::string error;
    EXPECT_FALSE(writeScreenPng(link, screen, error));
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// Each write, flush, close and rename failing in turn over three
// screenshots: each one reported as saved is a whole picture under a name of
// its own, every failure was reported and left no file.
TEST(ScreenCopyTest, EveryWriteFailureIsReportedAndLeavesOnlyWholePictures) {
    Framebuffer screen;
    std::string picture;
    // sweepWriteFaults runs the body once per fault, handing it the file operations that fail as
    // that fault describes.
    testing::sweepWriteFaults([&](testing::FailingFileOperations& files, const testing::WriteFault& fault) {
        testing::TempDirectory directory;
        testing::ScriptedKeys keys;
        testing::CollectingMessageSink console;
        Graphics graphics(screen, keys, console, files);
        graphics.setScreenshotDirectory(directory.path());
        std::size_t saved = 0;
        // saveScreenshot reports true for each picture it saved, so saved counts the successes
        // among the three tries.
        for (int n = 0; n < 3; ++n) saved += graphics.saveScreenshot() ? 1 : 0;
        // Each failed save leaves exactly one console line.
        EXPECT_EQ(console.lines.size(), 3 - saved);
        for (const std::string& line : console.lines) EXPECT_NE(line.find(std::strerror(fault.error)), std::string::npos) << line;
        std::size_t files_found = 0;
        for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (picture.empty()) picture = content;  // the run without failures comes first
            EXPECT_EQ(content, picture) << entry.path();
            ++files_found;
        }
        // Only the successful saves leave files behind.
        EXPECT_EQ(files_found, saved);
    });
}

}  // namespace
}  // namespace tavrel
