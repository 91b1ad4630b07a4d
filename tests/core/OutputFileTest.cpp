#include "core/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/CapturedFile.h"
#include "tests/support/FailingFileOperations.h"
#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;
using testing::FailingFileOperations;
using Call = FailingFileOperations::Call;

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> namesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool writeWhole(OutputFile& file, const std::string& path, OutputFile::Mode mode, std::string_view text) {
    return file.open(path, mode) && file.write(text) && file.finish();
}

TEST(OutputFileTest, ReplacingWritesTheNewContentsAndLeavesNothingElse) {
    testing::TempDirectory directory;
    const std::string path = directory.writeFile("trace.csv", "old contents\n");
    OutputFile file;
    ASSERT_TRUE(writeWhole(file, path, OutputFile::Mode::REPLACE, "new\n")) << file.error();
    EXPECT_EQ(contentsOf(path), "new\n");
    EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"trace.csv"});

    const std::string fresh = (directory.path() / "fresh.csv").string();
    ASSERT_TRUE(writeWhole(file, fresh, OutputFile::Mode::REPLACE, "")) << file.error();
    EXPECT_TRUE(fs::is_regular_file(fresh));
    EXPECT_EQ(contentsOf(fresh), "");
}

TEST(OutputFileTest, EveryFailingCallIsReportedAndLosesNothing) {
    struct Case {
        Call call;
        const char* stage;
    };
    const Case cases[] = {
        {Call::OPEN, "cannot create"}, {Call::WRITE, "write error"}, {Call::FLUSH, "cannot flush"},
        {Call::CLOSE, "cannot close"}, {Call::RENAME, "cannot rename"},
    };
    for (const Case& c : cases) {
        for (bool exists : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.stage << (exists ? ", over an old file" : ", new file"));
            testing::TempDirectory directory;
            const std::string path = exists ? directory.writeFile("plot.png", "old")
                                            : (directory.path() / "plot.png").string();
            FailingFileOperations operations(c.call, ENOSPC);
            OutputFile file(operations);
            EXPECT_FALSE(writeWhole(file, path, OutputFile::Mode::REPLACE, "new contents"));
            EXPECT_EQ(file.error().rfind(path + ": ", 0), 0u) << file.error();
            EXPECT_NE(file.error().find(c.stage), std::string::npos) << file.error();
            EXPECT_NE(file.error().find(std::strerror(ENOSPC)), std::string::npos) << file.error();
            // The old file is whole, a new one never appears, no temporary file stays behind.
            if (exists) {
                EXPECT_EQ(contentsOf(path), "old");
                EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"plot.png"});
            } else {
                EXPECT_TRUE(namesIn(directory.path()).empty());
            }
        }
    }
}

TEST(OutputFileTest, AnUnfinishedFileIsAbandonedWithoutTouchingTheTarget) {
    testing::TempDirectory directory;
    const std::string path = directory.writeFile("report.txt", "kept");
    {
        OutputFile file;
        ASSERT_TRUE(file.open(path, OutputFile::Mode::REPLACE));
        ASSERT_TRUE(file.write(std::string(200000, 'x')));  // past the buffer: bytes reach the disk
    }
    EXPECT_EQ(contentsOf(path), "kept");
    EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"report.txt"});
}

TEST(OutputFileTest, ALinkStaysALinkAndThePermissionsStay) {
    testing::TempDirectory directory;
    const std::string real = directory.writeFile("real.csv", "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path link = directory.path() / "link.csv";
    fs::create_symlink(real, link);
    OutputFile file;
    ASSERT_TRUE(writeWhole(file, link.string(), OutputFile::Mode::REPLACE, "new")) << file.error();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contentsOf(real), "new");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(OutputFileTest, ALinkToAMissingFileCreatesThatFile) {
    testing::TempDirectory directory;
    const fs::path link = directory.path() / "link.csv";
    fs::create_symlink("made.csv", link);
    OutputFile file;
    ASSERT_TRUE(writeWhole(file, link.string(), OutputFile::Mode::REPLACE, "new")) << file.error();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contentsOf(directory.path() / "made.csv"), "new");
}

TEST(OutputFileTest, ADeviceIsWrittenInPlaceAndNeverRemoved) {
    if (!fs::exists("/dev/full") || !fs::exists("/dev/null")) GTEST_SKIP() << "no /dev/full or /dev/null";
    testing::TempDirectory directory;
    const fs::path full = directory.path() / "full.png";
    fs::create_symlink("/dev/full", full);
    OutputFile file;
    EXPECT_FALSE(writeWhole(file, full.string(), OutputFile::Mode::REPLACE, "data"));
    EXPECT_NE(file.error().find(std::strerror(ENOSPC)), std::string::npos) << file.error();
    EXPECT_TRUE(fs::is_symlink(full));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"full.png"});

    EXPECT_TRUE(writeWhole(file, "/dev/null", OutputFile::Mode::REPLACE, "data")) << file.error();
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(OutputFileTest, ADirectoryIsRefused) {
    testing::TempDirectory directory;
    OutputFile file;
    EXPECT_FALSE(writeWhole(file, directory.path().string(), OutputFile::Mode::REPLACE, "data"));
    EXPECT_NE(file.error().find(std::strerror(EISDIR)), std::string::npos) << file.error();
    EXPECT_TRUE(fs::is_directory(directory.path()));
}

TEST(OutputFileTest, AppendingAddsToTheEndAndCreatesAMissingFile) {
    testing::TempDirectory directory;
    const std::string path = (directory.path() / "tvrprint.pcl").string();
    OutputFile file;
    ASSERT_TRUE(writeWhole(file, path, OutputFile::Mode::APPEND, "one ")) << file.error();
    ASSERT_TRUE(writeWhole(file, path, OutputFile::Mode::APPEND, "two")) << file.error();
    EXPECT_EQ(contentsOf(path), "one two");

    FailingFileOperations failingWrite(Call::WRITE, EIO);
    OutputFile failing(failingWrite);
    EXPECT_FALSE(writeWhole(failing, path, OutputFile::Mode::APPEND, "three"));
    EXPECT_NE(failing.error().find("write error"), std::string::npos) << failing.error();
    EXPECT_EQ(contentsOf(path), "one two");
}

TEST(OutputFileTest, AnAttachedStreamIsWrittenAndFlushedButNotClosed) {
    testing::CapturedFile out;
    OutputFile file;
    file.attach(out.file(), "standard output");
    ASSERT_TRUE(file.write("a,b\n"));
    ASSERT_TRUE(file.finish()) << file.error();
    EXPECT_EQ(out.text(), "a,b\n");
    EXPECT_EQ(std::fputs("more", out.file()) >= 0, true);  // still open
}

TEST(OutputFileTest, WritingWithoutOpeningFails) {
    OutputFile file;
    EXPECT_FALSE(file.write("x"));
    EXPECT_FALSE(file.finish());
    EXPECT_FALSE(file.good());
}

}  // namespace
}  // namespace tavrel
