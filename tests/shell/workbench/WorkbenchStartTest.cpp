/*
 * Tests of how the workbench starts with command-line files, a key file and a settings file, each
 * combination alone. The start helper fills a WorkbenchStart with the temporary directory as
 * program directory and a callback that counts load failures. Most tests queue one Esc beforehand,
 * and whether it is still queued afterwards shows if the start-up message box closed at once or
 * waited for a key. The fixture's dialogs, reader, keys, settings and run-control system are
 * handed to the Workbench, and the tests read their state back.
 */
#include "shell/workbench/Workbench.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/KeyCodes.h"
#include "shell/dialogs/HelpViewer.h"
#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

class WorkbenchStartTest : public testing::ShellTest {
protected:
    // The optional files stay unset unless given, so a test names only the input it is about.
    bool start(std::vector<std::string> files, std::optional<std::string> keyFile = std::nullopt,
               std::optional<std::string> settingsFile = std::nullopt) {
        WorkbenchStart options;
        // The trailing slash makes the directory a prefix for file names, so a tvr.cfg written
        // into the directory is found there without being named.
        options.programDirectory = directory.path().string() + "/";
        options.keyFile = std::move(keyFile);
        options.settingsFile = std::move(settingsFile);
        // The callback counts each report; the cases below expect exactly one when a named file
        // failed and none otherwise.
        options.onLoadFailure = [this] { ++loadFailures; };
        return workbench.startWorkbench(files, options);
    }
    // Whether the start-up box waited: it took the Esc queued for it.
    bool boxWaited() { return keys.left() == 0; }

    int loadFailures = 0;
    testing::TempDirectory directory;
    Workbench workbench{{graphics, dialogs, reader, keys, settings, settingsReader, system, console}};
};

TEST_F(WorkbenchStartTest, NothingToLoadClosesTheStartUpBoxAtOnce) {
    keys.add({KEY_ESC});
    ASSERT_TRUE(start({}));
    EXPECT_FALSE(boxWaited());
    EXPECT_FALSE(dialogs.messageBoxOpen());
    EXPECT_EQ(dialogs.messages()[0], "Tavrel Initialization");
    // Start-up installs its help viewer as the windows' help, opened with F1.
    ASSERT_NE(workbench.helpViewer(), nullptr);
    EXPECT_EQ(windows.help().viewer, workbench.helpViewer());
    EXPECT_EQ(windows.help().key, KEY_F1);
}

TEST_F(WorkbenchStartTest, AKeyFileThatCannotBeOpenedIsReportedAndTheBoxWaits) {
    keys.add({KEY_ESC});
    ASSERT_TRUE(start({}, "absent.key"));
    EXPECT_TRUE(boxWaited());
    const std::vector<std::string>& lines = dialogs.messages().items();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Error: Can't open key file absent.key.  Use keyboard."),
              lines.end());
    EXPECT_EQ(reader.mode(), KeyMode::Keyboard);
    EXPECT_FALSE(dialogs.messageBoxOpen());
}

// No Esc is queued here, so only the reader's switch to key-file mode and the closed box are
// checked.
TEST_F(WorkbenchStartTest, AReadableKeyFileFeedsTheKeys) {
    const std::string keyFile = directory.writeFile("start.key", "%ALTQ");
    ASSERT_TRUE(start({}, keyFile));
    EXPECT_EQ(reader.mode(), KeyMode::KeyFile);
    EXPECT_FALSE(dialogs.messageBoxOpen());
}

TEST_F(WorkbenchStartTest, LoadingAndSettingsErrorsKeepTheBoxUntilAKey) {
    const std::string broken = directory.writeFile("broken.sys", "SEGMENT B\nIN X (0, 1\nEND B\n");
    // This settings file sits in the program directory for every case in the loop, while the other
    // files are named only by the cases that use them.
    directory.writeFile("tvr.cfg", "MENU_COLOR = PURPLE;\n");
    const std::string namedSettings = directory.writeFile("named.cfg", "WINDOW_SPLIT = ;\n");
    const std::string missing = directory.path().string() + "/nothere";
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::optional<std::string> keyFile;
        std::optional<std::string> settingsFile;
        bool namedFileFailed;  // a file named on the command line did not load cleanly
    };
    const Case cases[] = {
        {"missing file", {missing + ".sys"}, {}, {}, true},
        {"broken file", {broken}, {}, {}, true},
        {"settings error only", {}, {}, {}, false},  // tvr.cfg, found without being named
        {"named settings with an error", {}, {}, namedSettings, true},
        {"named settings missing", {}, {}, missing + ".cfg", true},
        {"missing key file", {}, missing + ".key", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case queues its own Esc; because each box waits and takes it, no key is left over
        // for the next case.
        keys.add({KEY_ESC});
        loadFailures = 0;
        ASSERT_TRUE(start(c.files, c.keyFile, c.settingsFile));
        EXPECT_TRUE(boxWaited());
        // More than the title line was shown, so at least one error reached the box.
        EXPECT_GT(dialogs.messages().count(), 1);
        EXPECT_EQ(loadFailures, c.namedFileFailed ? 1 : 0);
    }
}

TEST_F(WorkbenchStartTest, TheExampleLoadsAndTheSystemIsReadyToRun) {
    keys.add({KEY_ESC});
    // This example is expected to load as three segments with no failure reported, so the box
    // closes without taking the Esc.
    ASSERT_TRUE(start({TAVREL_EXAMPLES "/heating/heating.sys"}));
    EXPECT_FALSE(boxWaited());
    EXPECT_EQ(system.segmentCount(), 3);
    EXPECT_EQ(loadFailures, 0);
    EXPECT_TRUE(system.simulationOnly());
    EXPECT_TRUE(system.timing());
}

}  // namespace
}  // namespace tavrel
