/*
 * Tests the path helpers. ensureTrailingSeparator trims trailing blanks and leaves exactly one
 * '/'. directoryOfFile keeps everything up to the last '/'. ProgramPaths::join puts the default or
 * program directory in front of a bare name and leaves any name containing a separator as given.
 * One ProgramPaths object is changed through its setters between checks, so each expectation
 * depends on the calls before it.
 */
#include "app/ProgramPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrel {
namespace {

TEST(ProgramPathsTest, DirectoryNamesEndInOneSeparatorWithoutTrailingBlanks) {
    struct Case {
        const char* given;
        const char* stored;
    };
    // A blank-only input becomes empty rather than "/". Inner blanks, as in "my dir", are kept,
    // and only trailing ones are dropped.
    constexpr Case CASES[] = {
        {"", ""},
        {"   ", ""},
        {"/work", "/work/"},
        {"/work/", "/work/"},
        {"/work ", "/work/"},
        {"/work   ", "/work/"},
        {"/work/  ", "/work/"},
        {"my dir", "my dir/"},
        {"/", "/"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string("given \"") + c.given + "\"");
        std::string directory = c.given;
        ensureTrailingSeparator(directory);
        EXPECT_EQ(directory, c.stored);
    }
}

TEST(ProgramPathsTest, ProgramDirectoryIsTheProgramFileCutAfterItsLastSeparator) {
    EXPECT_EQ(directoryOfFile("/usr/local/bin/tvr"), "/usr/local/bin/");
    EXPECT_EQ(directoryOfFile("./tvr"), "./");
    // With no separator in the name, the directory is empty, not "./".
    EXPECT_EQ(directoryOfFile("tvr"), "");
    EXPECT_EQ(directoryOfFile(""), "");
}

TEST(ProgramPathsTest, BareNamesJoinTheChosenDirectoryAndOthersStayAsTheyAre) {
    // A fresh ProgramPaths has no directories, so joining with either base returns the name
    // unchanged.
    ProgramPaths paths;
    EXPECT_EQ(paths.join("a.seg"), "a.seg");
    EXPECT_EQ(paths.join("tvr.cfg", ProgramPaths::Base::ProgramDirectory), "tvr.cfg");

    // The given "/opt/tvr" has no trailing separator, yet the joined result below has one, so the
    // setter adds it.
    paths.setProgramDirectory("/opt/tvr");
    // The program directory is used without a default directory being set.
    EXPECT_EQ(paths.join("tvr.cfg", ProgramPaths::Base::ProgramDirectory), "/opt/tvr/tvr.cfg");
    EXPECT_EQ(paths.join("a.seg"), "a.seg");

    paths.setDefaultDirectory("/home/me/work");
    EXPECT_EQ(paths.join("a.seg"), "/home/me/work/a.seg");
    // Any name containing a '/' stays as written, whether relative, parent-relative or absolute.
    // Only bare names are joined.
    EXPECT_EQ(paths.join("sub/a.seg"), "sub/a.seg");
    EXPECT_EQ(paths.join("../a.seg"), "../a.seg");
    EXPECT_EQ(paths.join("/abs/a.seg"), "/abs/a.seg");
    EXPECT_EQ(paths.join("tvr.cfg", ProgramPaths::Base::ProgramDirectory), "/opt/tvr/tvr.cfg");

    // Setting an empty default directory turns joining off again.
    paths.setDefaultDirectory("");
    EXPECT_EQ(paths.join("a.seg"), "a.seg");
}

TEST(ProgramPathsTest, LongDirectoriesAreKeptWhole) {
    // A 300-character directory, used to show that join returns the directory whole without
    // cutting it short.
    const std::string longDirectory = "/" + std::string(299, 'd');
    ProgramPaths paths;
    paths.setDefaultDirectory(longDirectory);
    EXPECT_EQ(paths.join("a.seg"), longDirectory + "/a.seg");
}

TEST(ProgramPathsTest, RunningProgramFileNamesAnExistingFile) {
    const std::string file = runningProgramFile("ignored");
    ASSERT_FALSE(file.empty());
    // The path must end in the test binary's name, app_tests, and directoryOfFile must give back
    // exactly the part before it.
    EXPECT_EQ(directoryOfFile(file) + "app_tests", file);
}

}  // namespace
}  // namespace tavrel
