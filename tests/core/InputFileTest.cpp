/*
 * Tests InputFile, which opens only regular files and refuses input past a byte or line limit with
 * an error that starts with the file's name. Each test writes a file into a temporary directory,
 * opens it, then reads it whole with readAll, line by line with readLine, or after skip. error,
 * failed, ended and unopened report the state after a read or a refused open; a missing file or
 * directory leaves the object unopened, while a device is opened but then refused.
 */
#include "core/InputFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;

// Collects every line readLine gives until it returns false, clearing the buffer between reads;
// maxBytes caps one read and defaults to no cap.
std::vector<std::string> linesOf(InputFile& file, std::size_t maxBytes = std::string::npos) {
    std::vector<std::string> lines;
    for (std::string line; file.readLine(line, maxBytes); line.clear()) lines.push_back(line);
    return lines;
}

TEST(InputFileTest, AFileWithinTheLimitsIsReadWholeAndOnePastThemIsRefused) {
    struct Case {
        const char* contents;
        const char* error;  // after the file's name; empty when it is read whole
    };
    // At most 10 bytes and 3 lines.
    const Case cases[] = {
        {"", ""},
        {"a\nb\nc\n", ""},
        {"a\nb\nc", ""},
        {"0123456789", ""},
        {"01234\n678\n", ""},
        {"a\nb\nc\nd", ": too long (more than 3 lines)"},
        {"a\nb\nc\n\n", ": too long (more than 3 lines)"},
        {"0123456789A", ": too large (more than 10 bytes)"},
        {"0123456789\n", ": too large (more than 10 bytes)"},
    };
    testing::TempDirectory directory;
    // The limits are 10 bytes and 3 lines: "a\nb\nc" is accepted because a last line without a
    // newline is still the third, "a\nb\nc\n\n" is refused because the empty line is a fourth, and
    // "0123456789\n" is refused at 11 bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.contents)));
        const std::string name = directory.writeFile("input.txt", c.contents);
        InputFile file(InputFile::Limits{10, 3});
        ASSERT_TRUE(file.open(name)) << file.error();
        std::string text;
        const bool whole = file.readAll(text);
        if (c.error[0] == '\0') {
            EXPECT_TRUE(whole) << file.error();
            EXPECT_EQ(text, c.contents);
            EXPECT_FALSE(file.failed());
        } else {
            EXPECT_FALSE(whole);
            EXPECT_EQ(file.error(), name + c.error);
        }
        // ended holds after readAll whether the text was accepted or refused.
        EXPECT_TRUE(file.ended());
    }
}

TEST(InputFileTest, LinesAreReadWithTheirNewlineAndALimitStopsThemAtOnce) {
    testing::TempDirectory directory;
    const std::string name = directory.writeFile("lines.txt", "first\nsecond line\nlast");
    InputFile file;
    ASSERT_TRUE(file.open(name));
    // With 8 as the cap, "second line\n" (12 bytes) comes out as "second l" and then "ine\n";
    // "last" has no newline and is still given.
    EXPECT_EQ(linesOf(file, 8), (std::vector<std::string>{"first\n", "second l", "ine\n", "last"}));
    EXPECT_TRUE(file.ended());
    EXPECT_FALSE(file.failed());

    // The line that passes the limit is not given out in part.
    InputFile limited(InputFile::Limits{9, 100});
    ASSERT_TRUE(limited.open(name));
    // "first\n" is 6 bytes, but the next line would bring the total to 18, past the 9-byte limit,
    // so only the first line is given and the error is set.
    EXPECT_EQ(linesOf(limited), std::vector<std::string>{"first\n"});
    EXPECT_EQ(limited.error(), name + ": too large (more than 9 bytes)");
}

TEST(InputFileTest, SkippedBytesCountTheirLinesButNotAgainstTheLimits) {
    testing::TempDirectory directory;
    const std::string name = directory.writeFile("runs.dat", "old\nold\nold\nnew\n");
    InputFile file(InputFile::Limits{8, 2});
    ASSERT_TRUE(file.open(name));
    // Three "old\n" lines are 12 bytes, so skip returns 3; the remaining "new\n" fits both limits
    // even though the whole file is 16 bytes and 4 lines.
    EXPECT_EQ(file.skip(12), 3u);
    EXPECT_EQ(linesOf(file), std::vector<std::string>{"new\n"});
    EXPECT_FALSE(file.failed()) << file.error();
    InputFile whole;
    ASSERT_TRUE(whole.open(name));
    // Skipping past the end counts all 4 lines and leaves nothing to read.
    EXPECT_EQ(whole.skip(1000), 4u);  // past the end
    EXPECT_TRUE(linesOf(whole).empty());
}

TEST(InputFileTest, OnlyARegularFileIsOpened) {
    testing::TempDirectory directory;
    const std::string missing = (directory.path() / "missing.txt").string();
    InputFile file;
    EXPECT_FALSE(file.open(missing));
    EXPECT_TRUE(file.unopened());
    EXPECT_EQ(file.error(), missing + ": No such file or directory");
    EXPECT_FALSE(file.open(directory.path().string()));
    EXPECT_TRUE(file.unopened());
    EXPECT_EQ(file.error(), directory.path().string() + ": Is a directory");

    std::vector<std::string> refused;
    for (const char* device : {"/dev/zero", "/dev/full"})
        if (fs::exists(device)) refused.push_back(device);
    const std::string link = (directory.path() / "zero.txt").string();
    if (fs::exists("/dev/zero")) {
        fs::create_symlink("/dev/zero", link);
        refused.push_back(link);
    }
    // Each device, and the link to one, is refused under the name as given: the object counts as
    // opened, get returns EOF and ended holds.
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(file.open(name));
        EXPECT_FALSE(file.unopened());
        EXPECT_EQ(file.error(), name + ": not a regular file");
        EXPECT_EQ(file.get(), EOF);
        EXPECT_TRUE(file.ended());
    }

    // A link to a regular file is read through.
    const std::string target = directory.writeFile("target.txt", "text\n");
    fs::create_symlink(target, directory.path() / "link.txt");
    ASSERT_TRUE(file.open((directory.path() / "link.txt").string())) << file.error();
    EXPECT_EQ(linesOf(file), std::vector<std::string>{"text\n"});
}

TEST(InputFileTest, AHugeSparseFileStopsAtTheByteLimit) {
    testing::TempDirectory directory;
    const fs::path name = directory.path() / "sparse.txt";
    { std::ofstream(name.string()).put('\0'); }
    // Grows the one written byte to 1 GiB without writing data; readAll keeps exactly MAX_BYTES
    // (67108864, the default limit) before it refuses.
    fs::resize_file(name, 1ull << 30);
    InputFile file;
    ASSERT_TRUE(file.open(name.string()));
    std::string text;
    EXPECT_FALSE(file.readAll(text));
    EXPECT_EQ(text.size(), InputFile::MAX_BYTES);
    EXPECT_EQ(file.error(), name.string() + ": too large (more than 67108864 bytes)");
}

}  // namespace
}  // namespace tavrel
