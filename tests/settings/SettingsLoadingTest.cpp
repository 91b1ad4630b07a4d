/*
 * Tests how SettingsReader chooses which settings file to open. A named file replaces the search.
 * Without one, tvr.cfg in the current directory is tried before the one in the program directory,
 * and the first place that opens is the only one read. Each fixture test runs with the current
 * directory switched to a temporary directory whose "bin" subdirectory stands in the program
 * directory, and the previous directory is restored afterwards. Outcomes are judged by the return
 * value, by the posted messages and by fontSize against its default of 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "language/SourceReader.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "tests/support/CapturedFile.h"
#include "tests/support/CollectingMessageSink.h"
#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

using Lines = std::vector<std::string>;

// Runs in a fresh current directory with a separate program directory.
class SettingsLoadingTest : public ::testing::Test {
protected:
    // The previous directory is saved before the switch so the destructor can go back to it. "bin"
    // must exist before writeProgramFile writes into it.
    SettingsLoadingTest() : previous_(std::filesystem::current_path()) {
        std::filesystem::create_directory(workDirectory.path() / "bin");
        std::filesystem::current_path(workDirectory.path());
    }
    // Switching back keeps later tests from running inside this fixture's temporary directory.
    ~SettingsLoadingTest() override { std::filesystem::current_path(previous_); }

    std::string programFile() const { return (workDirectory.path() / "bin" / "tvr.cfg").string(); }
    void writeProgramFile(const std::string& text) const {
        workDirectory.writeFile("bin/tvr.cfg", text);
    }
    // Each call builds a fresh reader over the shared settings and message sink, with no listener
    // or error listener. The program directory's file path is passed in as the place searched
    // after the current directory.
    bool load(const std::optional<std::string>& named) {
        SettingsReader reader(settings, nullptr, &messages, nullptr, console.file());
        return reader.loadSettingsFile(named, programFile());
    }

    testing::TempDirectory workDirectory;
    Settings settings;
    testing::CollectingMessageSink messages;
    testing::CapturedFile console;

private:
    std::filesystem::path previous_;
};

TEST_F(SettingsLoadingTest, CurrentDirectoryComesBeforeTheProgramDirectory) {
    workDirectory.writeFile("tvr.cfg", "FONT_SIZE = 2;");
    writeProgramFile("FONT_SIZE = 3;");
    // Both files exist. The current directory's value of 2 wins, so the 3 in bin is never read.
    EXPECT_TRUE(load(std::nullopt));
    EXPECT_EQ(settings.fontSize, 2);
}

TEST_F(SettingsLoadingTest, ProgramDirectoryIsTriedWhenTheCurrentOneHasNone) {
    writeProgramFile("FONT_SIZE = 3;");
    EXPECT_TRUE(load(std::nullopt));
    EXPECT_EQ(settings.fontSize, 3);
}

TEST_F(SettingsLoadingTest, TheFirstPlaceThatOpensIsReadAndNoneAfterIt) {
    const std::string second = workDirectory.writeFile("second.cfg", "FONT_SIZE = 4;");
    const std::string third = workDirectory.writeFile("third.cfg", "FONT_SIZE = 5; TEXT_FONT = SMALL;");
    const std::vector<std::filesystem::path> places{workDirectory.path() / "missing.cfg", second, third};
    SettingsReader reader(settings, nullptr, &messages, nullptr, console.file());
    // The missing first place is skipped without a message and the second sets 4. The third would
    // have set TEXT_FONT to SMALL, so textFont staying NORMAL_FONT shows it was never opened.
    EXPECT_TRUE(reader.loadSettingsFileFromPlaces(std::nullopt, places));
    EXPECT_EQ(settings.fontSize, 4);
    EXPECT_EQ(settings.textFont, NORMAL_FONT);
    EXPECT_EQ(messages.lines, Lines{});
}

TEST_F(SettingsLoadingTest, NoSettingsFileAnywhereIsSilent) {
    // Finding nothing is not an error: load returns false, nothing is posted or printed, and every
    // default stays.
    EXPECT_FALSE(load(std::nullopt));
    EXPECT_EQ(settings.fontSize, 1);
    EXPECT_EQ(messages.lines, Lines{});
    EXPECT_EQ(console.text(), "");
}

TEST_F(SettingsLoadingTest, ANamedFileReplacesTheSearch) {
    workDirectory.writeFile("tvr.cfg", "FONT_SIZE = 2;");
    const std::string named = workDirectory.writeFile("mine.cfg", "FONT_SIZE = 5;");
    EXPECT_TRUE(load(named));
    EXPECT_EQ(settings.fontSize, 5);
}

TEST_F(SettingsLoadingTest, ANamedFileThatCannotBeOpenedIsReportedAndDefaultsStay) {
    workDirectory.writeFile("tvr.cfg", "FONT_SIZE = 2;");
    // The three names are a missing file, an existing directory by absolute path and an existing
    // directory by relative path. None of them falls back to the tvr.cfg present in the current
    // directory, so fontSize stays 1 each time.
    for (const std::string& named : {std::string("missing.cfg"), workDirectory.path().string(),
                                     std::string("bin")}) {
        SCOPED_TRACE(named);
        messages.lines.clear();
        EXPECT_FALSE(load(named));
        EXPECT_EQ(settings.fontSize, 1);
        EXPECT_EQ(messages.lines, Lines{"Error: Can not open config file " + named});
    }
}

TEST_F(SettingsLoadingTest, ADirectoryNamedLikeTheSettingsFileIsPassedOver) {
    // A directory named like the settings file counts as not found rather than as an error, so the
    // search goes on to bin.
    std::filesystem::create_directory(workDirectory.path() / "tvr.cfg");
    writeProgramFile("FONT_SIZE = 3;");
    EXPECT_TRUE(load(std::nullopt));
    EXPECT_EQ(settings.fontSize, 3);
}

// A file that never ends, or only far beyond what a settings file holds, is
// named with the reason; one in the current directory gives way to the
// program directory's.
TEST_F(SettingsLoadingTest, EndlessAndHugeFilesAreReportedWithTheirName) {
    const std::string sparse = workDirectory.writeFile("sparse.cfg", "FONT_SIZE = 5;\n");
    // Extending the file to 1 << 30 = 1073741824 bytes puts it far past the 67108864-byte limit
    // named in the message, while only its first line holds text.
    std::filesystem::resize_file(sparse, 1ull << 30);
    EXPECT_FALSE(load(sparse));
    EXPECT_EQ(messages.lines, Lines{sparse + ": too large (more than 67108864 bytes)"});

    // The size check above runs everywhere; only the device checks below need /dev/zero.
    if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    messages.lines.clear();
    EXPECT_FALSE(load(std::string("/dev/zero")));
    // A named device gets two messages: the reason, then the same cannot-open error a missing file
    // gets.
    EXPECT_EQ(messages.lines, (Lines{"/dev/zero: not a regular file", "Error: Can not open config file /dev/zero"}));

    messages.lines.clear();
    // The link makes the current directory's tvr.cfg a device. Its reason is posted under the
    // relative name as searched, with no cannot-open error, and bin's file is read instead.
    std::filesystem::create_symlink("/dev/zero", workDirectory.path() / "tvr.cfg");
    writeProgramFile("FONT_SIZE = 3;");
    EXPECT_TRUE(load(std::nullopt));
    EXPECT_EQ(settings.fontSize, 3);
    EXPECT_EQ(messages.lines, Lines{"tvr.cfg: not a regular file"});
}

TEST(ConfigurationBlockTest, SettingsReadFromAnEnclosingFileHandItBackAfterTheirEnd) {
    testing::TempDirectory directory;
    const std::string file = directory.writeFile(
        "system.cfg",
        "SEGMENT = heater.seg;\n"
        "CONFIGURATION\n"
        "  menu_color = white;   ! settings in their own syntax\n"
        "  TEST_TIME = 4.5; END_CONFIGURATION FEEDBACK = ON;\n"
        "SEGMENT = room.seg;\n");
    // Get_item reports a keyword as its index in this list, so SEGMENT reads as 0, CONFIGURATION
    // as 1 and FEEDBACK as 2, as the checks below expect.
    static const char* const SYSTEM_KEYS[] = {"SEGMENT", "CONFIGURATION", "FEEDBACK", ""};
    SourceReader parent(file, SYSTEM_KEYS, 3, false, nullptr);

    int16_t key = -1;
    std::string name;
    ASSERT_TRUE(parent.Get_item(key));
    ASSERT_TRUE(parent.Get_string(name, ';'));
    EXPECT_EQ(name, "heater.seg");
    ASSERT_TRUE(parent.Get_item(key));
    ASSERT_EQ(key, 1);

    Settings settings;
    testing::CollectingMessageSink messages;
    SettingsReader reader(settings, nullptr, &messages, nullptr, nullptr);
    // The settings reader takes over right after CONFIGURATION. It accepts the lower-case key and
    // the '!' comment, and stops at END_CONFIGURATION on the same line as TEST_TIME.
    EXPECT_TRUE(reader.readSettings(parent));
    EXPECT_EQ(settings.colors.MENU_COLOR, 15);
    EXPECT_FLOAT_EQ(settings.testTime, 4.5f);
    EXPECT_EQ(messages.lines, Lines{});

    // The enclosing reader goes on right behind END_CONFIGURATION, with its
    // own delimiters and keywords.
    EXPECT_EQ(parent.delimiters(), ",=;");
    ASSERT_TRUE(parent.Get_item(key));
    EXPECT_EQ(key, 2);
    EXPECT_EQ(parent.lastDelimiter(), '=');
    ASSERT_TRUE(parent.Get_string(name, ';'));
    EXPECT_EQ(name, "ON");
    // The SEGMENT on the next line reads as index 0, so nothing of the configuration block is left
    // for the enclosing reader.
    ASSERT_TRUE(parent.Get_item(key));
    EXPECT_EQ(key, 0);
}

}  // namespace
}  // namespace tavrel
