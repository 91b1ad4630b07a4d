/*
 * Tests OutputFile, which replaces a target by writing a temporary file beside it and renaming it
 * into place, or appends to the target and cuts it back when a write fails. FailingFileOperations
 * is passed in place of the real system calls and makes a chosen call (the nth of its kind, for a
 * given number of times) fail with a chosen errno. Each failure path can then be checked for its
 * message of the form "path: what: strerror", for an old file left whole, and for no temporary
 * names left behind. Files written up to stage can be committed one at a time or as a group with
 * commitTogether, which keeps each old file under a second name until every rename succeeds and
 * otherwise puts the old files back. Other cases cover links, devices, attached streams, bare
 * names, a small real file system and names left over from an earlier process.
 */
#include "core/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/CapturedFile.h"
#include "tests/support/FailingFileOperations.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;
using testing::FailingFileOperations;
using Call = FailingFileOperations::Call;

// Reads the whole file as raw bytes so contents compare exactly, newlines included.
std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sorting makes the result independent of directory order; hidden names starting with "." are
// included, so leftover temporary or kept files show up in every comparison.
std::vector<std::string> namesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The && chain stops at the first step that fails, so error() holds that step's message and later
// steps are never tried.
bool writeWhole(OutputFile& file, const std::string& path, OutputFile::Mode mode, std::string_view text) {
    return file.open(path, mode) && file.write(text) && file.finish();
}

// Stops after stage: the new contents sit in the temporary file and the target is unchanged, ready
// for commit or commitTogether.
bool writeStaged(OutputFile& file, const fs::path& path, std::string_view text) {
    return file.open(path.string(), OutputFile::Mode::REPLACE) && file.write(text) && file.stage();
}

// The name this process gives a file of its own beside NAME.
std::string ourName(const std::string& name, int attempt, const char* suffix) {
    // Worked example: for pair.h in process 1234, attempt 0 with ".tmp" gives
    // ".pair.h.1234.0.tmp"; the leading dot makes it sort before ordinary names.
    return "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + suffix;
}

// Builds the exact expected error, e.g. the path, then ": write error: ", then the text strerror
// gives for EIO.
std::string failure(const fs::path& path, const std::string& what, int error) {
    return path.string() + ": " + what + ": " + std::strerror(error);
}

// Writing an empty string still creates a regular, empty file where none existed.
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

// Each system call in turn, from open to rename, fails once with ENOSPC, both over an old file and
// where no file existed.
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
            // rfind with start position 0 only matches at the front, so this checks that the
            // message begins with the path and ": ".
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

// Leaving the scope without finish lets the destructor remove the temporary file that already
// holds 200000 bytes.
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

// Owner read and write plus group read is a permission set no default umask would give, so a
// matching result shows the old permissions were carried over.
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
    // Permissions are read through the real file after the replace, so they belong to the
    // renamed-in new file.
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The link's relative target is resolved against the link's own directory, so made.csv must appear
// beside it.
TEST(OutputFileTest, ALinkToAMissingFileCreatesThatFile) {
    testing::TempDirectory directory;
    const fs::path link = directory.path() / "link.csv";
    fs::create_symlink("made.csv", link);
    OutputFile file;
    ASSERT_TRUE(writeWhole(file, link.string(), OutputFile::Mode::REPLACE, "new")) << file.error();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contentsOf(directory.path() / "made.csv"), "new");
}

// /dev/full refuses every write with ENOSPC; a device is written through in place, with no
// temporary file beside the link, and must survive the failure.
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

    // The same object is reused after a failure, and /dev/null then succeeds in both modes.
    EXPECT_TRUE(writeWhole(file, "/dev/null", OutputFile::Mode::REPLACE, "data")) << file.error();
    EXPECT_TRUE(writeWhole(file, "/dev/null", OutputFile::Mode::APPEND, "data")) << file.error();
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// The directory itself as the target is refused with EISDIR and left standing.
TEST(OutputFileTest, ADirectoryIsRefused) {
    testing::TempDirectory directory;
    OutputFile file;
    EXPECT_FALSE(writeWhole(file, directory.path().string(), OutputFile::Mode::REPLACE, "data"));
    EXPECT_NE(file.error().find(std::strerror(EISDIR)), std::string::npos) << file.error();
    EXPECT_TRUE(fs::is_directory(directory.path()));
}

// Two appends in separate open-finish cycles join with no separator and create the file on the
// first one.
TEST(OutputFileTest, AppendingAddsToTheEndAndCreatesAMissingFile) {
    testing::TempDirectory directory;
    const std::string path = (directory.path() / "tvrprint.pcl").string();
    OutputFile file;
    ASSERT_TRUE(writeWhole(file, path, OutputFile::Mode::APPEND, "one ")) << file.error();
    ASSERT_TRUE(writeWhole(file, path, OutputFile::Mode::APPEND, "two")) << file.error();
    EXPECT_EQ(contentsOf(path), "one two");

    // A failed append, torn midway, is cut off: the next one starts clean.
    for (const auto& [call, stage] : {std::pair{Call::WRITE, "write error"}, std::pair{Call::CLOSE, "cannot close"}}) {
        FailingFileOperations operations(call, EIO);
        OutputFile failing(operations);
        EXPECT_FALSE(writeWhole(failing, path, OutputFile::Mode::APPEND, " three"));
        EXPECT_NE(failing.error().find(stage), std::string::npos) << failing.error();
        // The file is back to "one two" after the torn append.
        EXPECT_EQ(contentsOf(path), "one two");
        // No removals are recorded: the append is cut back in place, never deleted.
        EXPECT_TRUE(operations.removed.empty());
    }
}

// keep false abandons after staging, and a later commit then returns false; keep true commits.
// Both runs must leave only made.seg.
TEST(OutputFileTest, StagedContentsCanBeReadBeforeTheyAreCommittedOrAbandoned) {
    testing::TempDirectory directory;
    const std::string path = directory.writeFile("made.seg", "old");
    for (bool keep : {false, true}) {
        OutputFile file;
        ASSERT_TRUE(file.open(path, OutputFile::Mode::REPLACE) && file.write("new") && file.stage()) << file.error();
        // While staged, the temporary file already holds the new bytes and the target still holds
        // the old ones.
        EXPECT_EQ(contentsOf(file.temporaryPath()), "new");
        EXPECT_EQ(contentsOf(path), "old");
        if (keep) {
            EXPECT_TRUE(file.commit()) << file.error();
        } else {
            file.abandon();
            EXPECT_FALSE(file.commit());
        }
        EXPECT_EQ(contentsOf(path), keep ? "new" : "old");
        EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"made.seg"});
    }
}

// Two files that belong together: a rename or a link that fails at any
// point leaves both as they were, and says so.
TEST(OutputFileTest, FilesCommittedTogetherChangeTogetherOrNotAtAll) {
    // nth picks which call of that kind fails. Renames go in file order, so rename 1 is pair.h's
    // and rename 2 is pair.c's. Links keep the old files, so link 1 is for pair.h and link 2 for
    // pair.c.
    struct Case {
        Call call;
        int nth;
        const char* message;  // empty when all goes well
    };
    const Case cases[] = {
        {Call::NONE, 0, ""},
        {Call::RENAME, 1, "pair.h: cannot rename into place"},
        {Call::RENAME, 2, "pair.c: cannot rename into place: No space left on device; the files written before it were put back"},
        {Call::LINK, 1, "pair.h: cannot keep the old file"},
        {Call::LINK, 2, "pair.c: cannot keep the old file"},
    };
    for (const Case& c : cases) {
        for (bool exists : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "call " << static_cast<int>(c.call) << " #" << c.nth
                                              << (exists ? ", over old files" : ", new files"));
            // With no old files there is nothing to link, so a LINK failure could never trigger.
            if (!exists && c.call == Call::LINK) continue;  // nothing to keep
            testing::TempDirectory directory;
            const fs::path header = directory.path() / "pair.h";
            const fs::path code = directory.path() / "pair.c";
            if (exists) {
                directory.writeFile("pair.h", "old h");
                directory.writeFile("pair.c", "old c");
            }
            FailingFileOperations operations(c.call, ENOSPC, c.nth);
            OutputFile first(operations);
            OutputFile second(operations);
            ASSERT_TRUE(first.open(header.string(), OutputFile::Mode::REPLACE) && first.write("new h") && first.stage());
            ASSERT_TRUE(second.open(code.string(), OutputFile::Mode::REPLACE) && second.write("new c") &&
                        second.stage());
            OutputFile* const pair[] = {&first, &second};
            std::string error;
            const bool committed = OutputFile::commitTogether(pair, error);
            // An empty message marks the success case; find of an empty string returns 0, so the
            // next check passes there too.
            EXPECT_EQ(committed, *c.message == '\0') << error;
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            if (committed) {
                EXPECT_EQ(contentsOf(header) + contentsOf(code), "new hnew c");
            } else if (exists) {
                EXPECT_EQ(contentsOf(header) + contentsOf(code), "old hold c");
            }
            const std::vector<std::string> expected =
                committed || exists ? std::vector<std::string>{"pair.c", "pair.h"} : std::vector<std::string>{};
            EXPECT_EQ(namesIn(directory.path()), expected);
        }
    }
}

// A file system without hard links: the pair is still written; when the
// second rename then fails, the first file cannot be put back, and that is
// said plainly.
TEST(OutputFileTest, WithoutHardLinksAFileThatCannotBePutBackIsNamed) {
    // Hard links always fail here with the chosen errno, and every rename goes through a
    // FailingFileOperations that fails the second rename, pair.c's.
    struct NoLinks final : FileOperations {
        FailingFileOperations renames{Call::RENAME, EIO, 2};
        int error = EPERM;
        int link(const char*, const char*) override {
            errno = error;
            return -1;
        }
        int rename(const char* from, const char* to) override { return renames.rename(from, to); }
    };
    for (const auto& [linkError, secondRenameFails] :
         {std::pair{EPERM, false}, std::pair{EPERM, true}, std::pair{ENOTSUP, true}, std::pair{EXDEV, true},
          std::pair{EMLINK, true}}) {
        SCOPED_TRACE(std::strerror(linkError));
        testing::TempDirectory directory;
        directory.writeFile("pair.h", "old h");
        directory.writeFile("pair.c", "old c");
        NoLinks operations;
        operations.error = linkError;
        // A default-built FailingFileOperations replaces the failing one, and the test expects the
        // commit to succeed.
        if (!secondRenameFails) operations.renames = FailingFileOperations();
        OutputFile first(operations);
        OutputFile second(operations);
        ASSERT_TRUE(first.open((directory.path() / "pair.h").string(), OutputFile::Mode::REPLACE) &&
                    first.write("new h") && first.stage());
        ASSERT_TRUE(second.open((directory.path() / "pair.c").string(), OutputFile::Mode::REPLACE) &&
                    second.write("new c") && second.stage());
        OutputFile* const pair[] = {&first, &second};
        std::string error;
        EXPECT_EQ(OutputFile::commitTogether(pair, error), !secondRenameFails) << error;
        // pair.h is new in every case: the old one could not be kept by a link, and its rename
        // went through.
        EXPECT_EQ(contentsOf(directory.path() / "pair.h"), "new h");
        EXPECT_EQ(contentsOf(directory.path() / "pair.c"), secondRenameFails ? "old c" : "new c");
        if (secondRenameFails) {
            EXPECT_NE(error.find("pair.h: the old file could not be kept, so it cannot be put back"), std::string::npos)
                << error;
            EXPECT_NE(error.find("the files do not belong together"), std::string::npos) << error;
        }
        // No kept or temporary name stays behind in any case.
        EXPECT_EQ(namesIn(directory.path()), (std::vector<std::string>{"pair.c", "pair.h"}));
    }
}

TEST(OutputFileTest, FilesThatCannotBePutBackAreNamedAndTheOldContentsKept) {
    testing::TempDirectory directory;
    directory.writeFile("pair.h", "old h");
    directory.writeFile("pair.c", "old c");
    // The last two arguments make the second rename fail and, for two calls, the rename after it
    // too; that is the put-back of the old pair.h.
    FailingFileOperations operations(Call::RENAME, EIO, 2, 2);  // the second file's rename and the put-back fail
    OutputFile first(operations);
    OutputFile second(operations);
    ASSERT_TRUE(first.open((directory.path() / "pair.h").string(), OutputFile::Mode::REPLACE) && first.write("new h") &&
                first.stage());
    ASSERT_TRUE(second.open((directory.path() / "pair.c").string(), OutputFile::Mode::REPLACE) &&
                second.write("new c") && second.stage());
    OutputFile* const pair[] = {&first, &second};
    std::string error;
    EXPECT_FALSE(OutputFile::commitTogether(pair, error));
    EXPECT_NE(error.find("pair.h: cannot put the old file back"), std::string::npos) << error;
    EXPECT_NE(error.find("the files do not belong together"), std::string::npos) << error;
    const std::vector<std::string> names = namesIn(directory.path());
    // Three names: pair.c, pair.h, and the kept old pair.h under a dot name, which sorts first
    // because '.' comes before 'p'.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(contentsOf(directory.path() / "pair.h"), "new h");
    EXPECT_EQ(contentsOf(directory.path() / "pair.c"), "old c");
    EXPECT_NE(error.find(names[0]), std::string::npos) << error;  // the old pair.h, kept under its own name
    EXPECT_EQ(contentsOf(directory.path() / names[0]), "old h");
}

// attach wraps a stream the caller owns; finish writes and flushes it, and fputs afterwards proves
// it was not closed.
TEST(OutputFileTest, AnAttachedStreamIsWrittenAndFlushedButNotClosed) {
    testing::CapturedFile out;
    OutputFile file;
    file.attach(out.file(), "standard output");
    ASSERT_TRUE(file.write("a,b\n"));
    ASSERT_TRUE(file.finish()) << file.error();
    EXPECT_EQ(out.text(), "a,b\n");
    EXPECT_EQ(std::fputs("more", out.file()) >= 0, true);  // still open
}

// With nothing opened, write, finish and good all report failure.
TEST(OutputFileTest, WritingWithoutOpeningFails) {
    OutputFile file;
    EXPECT_FALSE(file.write("x"));
    EXPECT_FALSE(file.finish());
    EXPECT_FALSE(file.good());
}

// On a file system that really fills up: a file too large to fit leaves the
// old one whole, an append that does not fit is cut off, and no temporary
// file stays behind.
TEST(OutputFileTest, AFileSystemThatFillsUpTearsNothingAndKeepsNothingOfOurs) {
    // A 64 KiB file system cannot hold the 200 KiB replacement below; when it cannot be mounted
    // the test is skipped.
    testing::SmallFileSystem disk(64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
    const std::string trace = (disk.path() / "trace.csv").string();
    const std::string log = (disk.path() / "adapt.log").string();
    OutputFile file;
    ASSERT_TRUE(writeWhole(file, trace, OutputFile::Mode::REPLACE, "old trace\n")) << file.error();
    ASSERT_TRUE(writeWhole(file, log, OutputFile::Mode::APPEND, "entry 1\n")) << file.error();

    EXPECT_FALSE(writeWhole(file, trace, OutputFile::Mode::REPLACE, std::string(200 * 1024, 'x')));
    // The exact message shows the failure came from write, not from a later flush or close.
    EXPECT_EQ(file.error(), trace + ": write error: " + std::strerror(ENOSPC));
    EXPECT_EQ(contentsOf(trace), "old trace\n");

    // fill leaves a file named filler taking up the free space, so even a 12 KiB append cannot
    // fit.
    disk.fill();
    EXPECT_FALSE(writeWhole(file, log, OutputFile::Mode::APPEND, std::string(3 * 4096, 'y')));
    EXPECT_NE(file.error().find(std::strerror(ENOSPC)), std::string::npos) << file.error();
    EXPECT_EQ(contentsOf(log), "entry 1\n");
    EXPECT_EQ(namesIn(disk.path()), (std::vector<std::string>{"adapt.log", "filler", "trace.csv"}));
}

// A bare name, as typed on the command line, is written in the current
// directory, its temporary file beside it.
TEST(OutputFileTest, ABareNameIsWrittenInTheCurrentDirectory) {
    // The current directory is changed only around the two writes and restored before any check,
    // so a failing check never leaves the process in the temporary directory.
    testing::TempDirectory directory;
    const fs::path previous = fs::current_path();
    fs::current_path(directory.path());
    OutputFile file;
    const bool made = writeWhole(file, "trace.csv", OutputFile::Mode::REPLACE, "first");
    const bool replaced = made && writeWhole(file, "trace.csv", OutputFile::Mode::REPLACE, "second");
    fs::current_path(previous);
    EXPECT_TRUE(replaced) << file.error();
    EXPECT_EQ(contentsOf(directory.path() / "trace.csv"), "second");
    EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"trace.csv"});
}

// Files under this process's own names may be left over from an earlier
// process with the same id: the next free name is used, and they are never
// removed; when every name is taken, the write is refused.
TEST(OutputFileTest, LeftoverFilesUnderOurNamesArePassedOverAndNeverRemoved) {
    testing::TempDirectory directory;
    const fs::path header = directory.writeFile("pair.h", "old h");
    const fs::path code = directory.writeFile("pair.c", "old c");
    // leave creates a file under a name this process would itself pick for pair.h, holding the
    // text "leftover".
    const auto leave = [&](int attempt, const char* suffix) {
        directory.writeFile(ourName("pair.h", attempt, suffix), "leftover");
    };
    leave(0, ".tmp");
    leave(0, ".old");
    {
        FailingFileOperations operations(Call::RENAME, EIO, 2);  // pair.c's rename
        OutputFile first(operations);
        OutputFile second(operations);
        ASSERT_TRUE(writeStaged(first, header, "new h") && writeStaged(second, code, "new c"));
        // Attempt 0 is taken, so the temporary file moves on to attempt 1.
        EXPECT_EQ(fs::path(first.temporaryPath()).filename(), ourName("pair.h", 1, ".tmp"));
        OutputFile* const pair[] = {&first, &second};
        std::string error;
        EXPECT_FALSE(OutputFile::commitTogether(pair, error));
        EXPECT_EQ(error, failure(code, "cannot rename into place", EIO) +
                             "; the files written before it were put back as they were");
        EXPECT_EQ(contentsOf(header) + contentsOf(code), "old hold c");
    }
    // After the failed commit, only the two leftovers and the two restored files remain, and the
    // leftovers were neither used nor removed.
    EXPECT_EQ(namesIn(directory.path()),
              (std::vector<std::string>{ourName("pair.h", 0, ".old"), ourName("pair.h", 0, ".tmp"), "pair.c",
                                        "pair.h"}));
    for (const std::string& name : namesIn(directory.path())) {
        if (name.starts_with(".")) {
            EXPECT_EQ(contentsOf(directory.path() / name), "leftover") << name;
        }
    }

    // No free name to keep the old pair.h under: nothing is committed.
    for (int attempt = 1; attempt < 100; ++attempt) leave(attempt, ".old");
    {
        OutputFile first;
        OutputFile second;
        ASSERT_TRUE(writeStaged(first, header, "new h") && writeStaged(second, code, "new c"));
        OutputFile* const pair[] = {&first, &second};
        std::string error;
        EXPECT_FALSE(OutputFile::commitTogether(pair, error));
        EXPECT_EQ(error, failure(header, "cannot keep the old file until the new ones are all in place", EEXIST));
        EXPECT_EQ(contentsOf(header) + contentsOf(code), "old hold c");
    }
    // No free name for the new contents: nothing is written.
    for (int attempt = 1; attempt < 100; ++attempt) leave(attempt, ".tmp");
    OutputFile file;
    EXPECT_FALSE(writeWhole(file, header.string(), OutputFile::Mode::REPLACE, "new h"));
    EXPECT_EQ(file.error(), failure(header, "cannot create a file in its directory", EEXIST));
    EXPECT_EQ(contentsOf(header), "old h");
    // 202 is 100 ".old" and 100 ".tmp" leftovers plus pair.h and pair.c.
    EXPECT_EQ(namesIn(directory.path()).size(), 202u);
}

// Only the first write fails; calls() being 1 proves the later write and finish made no further
// write calls once the file had failed.
TEST(OutputFileTest, AFileThatFailedTakesNoMoreWritesAndKeepsItsFirstError) {
    testing::TempDirectory directory;
    const std::string path = directory.writeFile("trace.csv", "old");
    FailingFileOperations operations(Call::WRITE, EIO, 1);
    OutputFile file(operations);
    ASSERT_TRUE(file.open(path, OutputFile::Mode::REPLACE));
    EXPECT_FALSE(file.write(std::string(100000, 'x')));  // past the buffer: written at once
    EXPECT_FALSE(file.write("more"));
    EXPECT_FALSE(file.finish());
    EXPECT_EQ(file.error(), failure(path, "write error", EIO));
    EXPECT_EQ(operations.calls(), 1);
    EXPECT_EQ(contentsOf(path), "old");
    EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"trace.csv"});
}

// A write interrupted before it wrote anything is made again; a write that
// takes no bytes at all is an error, not a loop.
TEST(OutputFileTest, AnInterruptedWriteIsRetriedAndAWriteOfNothingIsAnError) {
    // error 0 makes the write return 0 bytes instead of setting errno; times is how many
    // successive writes fail.
    struct Case {
        int error;  // 0: the write returns 0
        int times;
    };
    std::string text;
    // Numbered lines of at least 200000 bytes are written straight to disk, so a lost or repeated
    // chunk after a retry would show in the comparison.
    for (int line = 0; text.size() < 200000; ++line) text += std::to_string(line) + "\n";
    for (const Case& c : {Case{EINTR, 1}, Case{EINTR, 3}, Case{0, 1}}) {
        for (OutputFile::Mode mode : {OutputFile::Mode::REPLACE, OutputFile::Mode::APPEND}) {
            SCOPED_TRACE(::testing::Message() << (c.error == EINTR ? "interrupted" : "nothing written") << " x" << c.times
                                              << (mode == OutputFile::Mode::APPEND ? ", appending" : ""));
            testing::TempDirectory directory;
            const std::string path = directory.writeFile("trace.csv", "old\n");
            // The first write fails c.times times in a row, then writes behave normally.
            FailingFileOperations operations(Call::WRITE, c.error, 1, c.times);
            OutputFile file(operations);
            const bool written = writeWhole(file, path, mode, text);
            if (c.error == EINTR) {
                EXPECT_TRUE(written) << file.error();
                EXPECT_EQ(contentsOf(path), mode == OutputFile::Mode::APPEND ? "old\n" + text : text);
            } else {
                EXPECT_FALSE(written);
                // A write that takes no bytes is reported as EIO, and the old contents stay in
                // both modes.
                EXPECT_EQ(file.error(), failure(path, "write error", EIO));
                EXPECT_EQ(contentsOf(path), "old\n");
            }
            EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"trace.csv"});
        }
    }
}

// The stream is opened on /dev/full and attached, so each failure comes from the real device.
TEST(OutputFileTest, AnAttachedStreamThatCannotTakeTheBytesIsReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // A little stays in the stream's buffer until the flush; a lot is written at once.
    const std::pair<std::size_t, const char*> cases[] = {{10, "cannot flush"}, {200000, "write error"}};
    for (const auto& [size, stage] : cases) {
        SCOPED_TRACE(size);
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        OutputFile file;
        file.attach(full, "standard output");
        EXPECT_FALSE(file.write(std::string(size, 'x')) && file.finish());
        // The message uses the attached name in place of a path.
        EXPECT_EQ(file.error(), failure("standard output", stage, ENOSPC));
        std::fclose(full);
    }
}

// Text written before the object is destroyed without finish never reaches the stream, and the
// stream stays usable.
TEST(OutputFileTest, AnAbandonedStreamGetsNothingAndStaysOpen) {
    testing::CapturedFile out;
    {
        OutputFile file;
        file.attach(out.file(), "standard output");
        ASSERT_TRUE(file.write("half a table"));
    }
    EXPECT_EQ(out.text(), "");
    EXPECT_GE(std::fputs("next", out.file()), 0);
    EXPECT_EQ(out.text(), "next");
}

// REPLACE fails while creating its temporary file in the missing directory; APPEND fails while
// opening the target. Both report ENOENT and create nothing.
TEST(OutputFileTest, AFileInAMissingDirectoryIsRefusedWithTheReason) {
    testing::TempDirectory directory;
    const fs::path path = directory.path() / "missing" / "trace.csv";
    const std::pair<OutputFile::Mode, const char*> cases[] = {
        {OutputFile::Mode::REPLACE, "cannot create a file in its directory"},
        {OutputFile::Mode::APPEND, "cannot open"},
    };
    for (const auto& [mode, what] : cases) {
        OutputFile file;
        EXPECT_FALSE(writeWhole(file, path.string(), mode, "data"));
        EXPECT_EQ(file.error(), failure(path, what, ENOENT));
        EXPECT_TRUE(namesIn(directory.path()).empty());
    }
}

// Written through a link to a file yet to come, the new file is written in
// place; a write that fails leaves it empty, never torn.
TEST(OutputFileTest, AFailedWriteThroughALinkToAMissingFileLeavesNoTornFile) {
    // Through a link to a missing file, REPLACE writes in place, so a failure leaves made.csv at
    // zero bytes with nothing removed.
    for (const auto& [call, what] : {std::pair{Call::WRITE, "write error"}, std::pair{Call::CLOSE, "cannot close"}}) {
        SCOPED_TRACE(what);
        testing::TempDirectory directory;
        const fs::path link = directory.path() / "link.csv";
        fs::create_symlink("made.csv", link);
        FailingFileOperations operations(call, ENOSPC);
        OutputFile file(operations);
        EXPECT_FALSE(writeWhole(file, link.string(), OutputFile::Mode::REPLACE, std::string(200000, 'x')));
        EXPECT_EQ(file.error(), failure(link, what, ENOSPC));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::file_size(directory.path() / "made.csv"), 0u);
        EXPECT_TRUE(operations.removed.empty());
    }
}

// A device among files committed together is written when staged and has
// nothing to put back; the files renamed before a failure still go back.
TEST(OutputFileTest, FilesCommittedTogetherPassOverOnesWrittenInPlace) {
    // The device, reached through a link to /dev/null, is written at stage and gets no temporary
    // path, so it takes no rename. Rename 2 is therefore pair.c's.
    if (!fs::exists("/dev/null")) GTEST_SKIP() << "no /dev/null";
    testing::TempDirectory directory;
    const fs::path header = directory.writeFile("pair.h", "old h");
    const fs::path code = directory.writeFile("pair.c", "old c");
    const fs::path device = directory.path() / "pair.txt";
    fs::create_symlink("/dev/null", device);
    FailingFileOperations operations(Call::RENAME, EIO, 2);  // pair.c's rename
    OutputFile first(operations);
    OutputFile second(operations);
    OutputFile third(operations);
    ASSERT_TRUE(writeStaged(first, header, "new h") && writeStaged(second, device, "notes") &&
                writeStaged(third, code, "new c"));
    EXPECT_TRUE(second.temporaryPath().empty());
    OutputFile* const files[] = {&first, &second, &third};
    std::string error;
    EXPECT_FALSE(OutputFile::commitTogether(files, error));
    EXPECT_EQ(error, failure(code, "cannot rename into place", EIO) +
                         "; the files written before it were put back as they were");
    // pair.h had already been renamed into place, yet it is put back, while the device is left as
    // it is.
    EXPECT_EQ(contentsOf(header) + contentsOf(code), "old hold c");
    EXPECT_TRUE(fs::is_symlink(device));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(namesIn(directory.path()), (std::vector<std::string>{"pair.c", "pair.h", "pair.txt"}));
}

// A file not written whole, or an old file that cannot be looked at, stops
// the commit before any file changes, whatever would fail after it.
TEST(OutputFileTest, FilesCommittedTogetherStayAsTheyWereWhenOneIsNotReady) {
    // staged false leaves pair.c unstaged, which is reported as EBADF "not written whole". staged
    // true fails the stat of the old pair.h.
    for (bool staged : {false, true}) {
        SCOPED_TRACE(staged ? "the old pair.h cannot be looked at" : "pair.c not staged");
        testing::TempDirectory directory;
        const fs::path header = directory.writeFile("pair.h", "old h");
        const fs::path code = directory.writeFile("pair.c", "old c");
        FailingFileOperations renames(Call::RENAME, EIO, 2);  // pair.c's rename
        // The third stat: opening the two files takes the first two.
        FailingFileOperations operations(staged ? Call::STAT : Call::NONE, EIO, 3);
        // The rename failure is armed too, so matching errors show the commit stopped before
        // reaching any rename.
        operations.passTo(renames);
        OutputFile first(operations);
        OutputFile second(operations);
        ASSERT_TRUE(writeStaged(first, header, "new h"));
        ASSERT_TRUE(second.open(code.string(), OutputFile::Mode::REPLACE) && second.write("new c"));
        if (staged) {
            ASSERT_TRUE(second.stage());
        }
        OutputFile* const pair[] = {&first, &second};
        std::string error;
        EXPECT_FALSE(OutputFile::commitTogether(pair, error));
        EXPECT_EQ(error, staged ? failure(header, "cannot keep the old file until the new ones are all in place", EIO)
                                : failure(code, "not written whole", EBADF));
        EXPECT_EQ(contentsOf(header) + contentsOf(code), "old hold c");
        EXPECT_EQ(namesIn(directory.path()), (std::vector<std::string>{"pair.c", "pair.h"}));
    }
}

// Neither file existed. After pair.c's rename fails, taking back the new pair.h needs an unlink
// that also fails, so pair.h is left new and alone, and the message names it.
TEST(OutputFileTest, ANewFileThatCannotBeTakenBackIsNamed) {
    testing::TempDirectory directory;
    const fs::path header = directory.path() / "pair.h";
    const fs::path code = directory.path() / "pair.c";
    FailingFileOperations renames(Call::RENAME, EIO, 2);  // pair.c's rename
    FailingFileOperations operations(Call::UNLINK, EIO, 2);  // the first removes pair.c's temporary
    operations.passTo(renames);
    OutputFile first(operations);
    OutputFile second(operations);
    ASSERT_TRUE(writeStaged(first, header, "new h") && writeStaged(second, code, "new c"));
    OutputFile* const pair[] = {&first, &second};
    std::string error;
    EXPECT_FALSE(OutputFile::commitTogether(pair, error));
    EXPECT_EQ(error, failure(code, "cannot rename into place", EIO) + "; " +
                         failure(header, "cannot remove the new file", EIO) + ": the files do not belong together");
    EXPECT_EQ(contentsOf(header), "new h");
    EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"pair.h"});
}

}  // namespace
}  // namespace tavrel
