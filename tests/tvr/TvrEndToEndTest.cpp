// Drives the built tvr program headless with key files and checks what a
// user could check from outside: exit status, closing lines, screenshots,
// the print file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "PngPixels.h"
#include "TvrFixture.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;

using Outcome = testing::CommandOutcome;
using testing::shellQuoted;
using testing::TvrTest;
using testing::isFarewell;
using testing::lastLine;

TEST_F(TvrTest, AltQQuitsWithTheClosingLine) {
    expectQuitCleanly(tvr("%ALTQ", heating()));
    expectQuitCleanly(tvr("F Q", heating()));        // File "Q: quit"
    expectQuitCleanly(tvr("R Q", ""));               // Run "Q: quit", nothing loaded
}

TEST_F(TvrTest, TheEndOfTheKeyFileEndsTheProgramCleanlyWhereverItIs) {
    const char* const endings[] = {
        "",                   // in the main menu
        "R",                  // in a pull-down
        "R S",                // in the run loop, waiting for a key
        "R S C",              // running continuously
        "F O",                // in a prompt
        "%F1",                // in help
        "S I",                // in a pick list
    };
    for (const char* keys : endings) {
        const Outcome outcome = tvr(keys, heating());
        EXPECT_EQ(outcome.status, 0) << keys << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find("no more keys"), std::string::npos) << keys << "\n" << outcome.err;
        EXPECT_TRUE(isFarewell(lastLine(outcome.out))) << keys << "\n" << outcome.out;
    }
}

TEST_F(TvrTest, SimulationStepsMoveTheValuesAndThePlots) {
    const Outcome outcome = tvr("R S 5 %CTRLPRTSC 0 0 0 %CTRLPRTSC %ESC %ALTQ", heating());
    expectQuitCleanly(outcome);
    const std::vector<fs::path> shots = screenshots();
    ASSERT_EQ(shots.size(), 2u);
    const testing::PngPixels early = testing::PngPixels::read(shots[0]);
    const testing::PngPixels later = testing::PngPixels::read(shots[1]);
    ASSERT_EQ(early.width, 640);
    ASSERT_EQ(later.height, 480);
    // The bottom rows of the values and the plots change as the room warms.
    EXPECT_NE(early.region(0, 420, 639, 455), later.region(0, 420, 639, 455));
}

TEST_F(TvrTest, EveryScreenOpensAndClosesOnTheWayThroughTheWorkbench) {
    const std::string keys =
        "R S 5 C %WAIT 30 %ESC "                          // steps, continuous, back
        "%F3 %F4 %ESC %F5 %ESC %F6 %ESC %F2 %ESC "      // reports and the limits box
        "%F1 %ENTER %ESC "                                // help index, a topic, out
        "H 1 %ESC "                                       // help menu and a cross-reference
        "D 4 D 5 D 6 D 7 D 3 %CTRLPRTSC "                // every display mode
        "D C D C D D D 2 D 1 "                            // colours, locals, fonts
        "O T O S O C 0.05 %ENTER O I 0.01 %ENTER O K O T "
        "%ESC %ESC "                                      // repeat: the last run mode, then back
        "A %ESC M %ESC "                                  // the menus adapt mode brings
        "%CTRLP %CTRLV "                                  // hard copies
        "%ALTQ";
    const Outcome outcome = tvr(keys, heating());
    expectQuitCleanly(outcome);
    EXPECT_EQ(screenshots().size(), 1u);
    std::error_code error;
    EXPECT_GT(fs::file_size(directory.path() / "tvrprint.pcl", error), 1000u) << error.message();
}

TEST_F(TvrTest, FileOpenLoadsASecondFileOrShowsWhyNot) {
    // The box of a successful load closes at once; a failed one waits for a key.
    const std::string keys = "%CTRLPRTSC F O " + std::string(TAVREL_EXAMPLES) +
                             "/datatable/heating_curve.sys %ENTER %CTRLPRTSC "
                             "F O absent.sys %ENTER %CTRLPRTSC %ESC R S 5 %ESC %F3 %ALTQ";
    const Outcome outcome = tvr(keys, heating());
    expectQuitCleanly(outcome);  // a file opened from the menu is not one of the command line
    EXPECT_EQ(outcome.err, "absent.sys: error: Error opening file\n");
    const std::vector<fs::path> shots = screenshots();
    ASSERT_EQ(shots.size(), 3u);
    const auto middle = [](const fs::path& file) { return testing::PngPixels::read(file).region(0, 30, 639, 440); };
    EXPECT_EQ(middle(shots[0]), middle(shots[1]));
    EXPECT_NE(middle(shots[1]), middle(shots[2]));
}

TEST_F(TvrTest, BadFilesAtStartUpKeepTheWorkbenchUsableAndAreReportedOnStandardError) {
    directory.writeFile("broken.sys", "SEGMENT BROKEN\nIN X (0, 1\nIF X IS NOWHERE THEN\nEND BROKEN\n");
    directory.writeFile("bad.cfg", "MENU_COLOR = PURPLE;\nWINDOW_SPLIT = ;\n");
    struct Case {
        const char* name;
        std::string arguments;
        const char* firstError;  // the start of the first line on standard error
    };
    const Case cases[] = {
        {"missing segment file", "nothere.sys", "nothere.sys: error: Error opening file\n"},
        {"segment with errors", "broken.sys", "broken.sys:2:"},
        {"missing settings file", "/CFG=absent.cfg " + heating(), "absent.cfg: error: Can not open config file\n"},
        {"settings with errors", "/CFG=bad.cfg " + heating(), "bad.cfg:1:"},
    };
    for (const Case& c : cases) {
        // The start-up box waits for a key; then the menus still work.
        const Outcome outcome = tvr("%ESC R S 5 %ESC %ALTQ", c.arguments);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        EXPECT_TRUE(outcome.err.starts_with(c.firstError)) << outcome.err;
        EXPECT_NE(outcome.err.find(": error: "), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.err.find("no more keys"), std::string::npos) << "the box did not take its key\n"
                                                                       << outcome.err;
        EXPECT_TRUE(isFarewell(lastLine(outcome.out))) << outcome.out;
    }
    // The same failure without a key for the box: the run ends there, still with status 1.
    const Outcome noKeys = tvr("", "nothere.sys");
    EXPECT_EQ(noKeys.status, 1);
    EXPECT_NE(noKeys.err.find("no more keys"), std::string::npos) << noKeys.err;
}

// Without /CFG= the first tvr.cfg found is read: the current directory's,
// the user's configuration directory's ($XDG_CONFIG_HOME, else
// ~/.config), then the program's. Which one was read shows in the error
// its line holds.
TEST_F(TvrTest, TheSettingsFileIsLookedForInTheUsersConfigurationDirectory) {
    const std::filesystem::path root = directory.path();
    std::filesystem::create_directories(root / "home/.config/tavrel");
    std::filesystem::create_directories(root / "xdg/tavrel");
    directory.writeFile("home/.config/tavrel/tvr.cfg", "MENU_COLOR = PURPLE;\n");
    directory.writeFile("xdg/tavrel/tvr.cfg", "\nWINDOW_SCALE = BLURRY;\n");
    const std::string home = "HOME=" + shellQuoted((root / "home").string());
    const std::string xdg = "XDG_CONFIG_HOME=" + shellQuoted((root / "xdg").string());
    struct Case {
        const char* name;
        std::string environment;
        std::string firstError;  // empty: none
    };
    const Case cases[] = {
        {"~/.config", home + " XDG_CONFIG_HOME=", (root / "home/.config/tavrel/tvr.cfg").string() + ":1:"},
        {"XDG_CONFIG_HOME first", home + " " + xdg, (root / "xdg/tavrel/tvr.cfg").string() + ":2:"},
        {"a relative XDG_CONFIG_HOME counts as unset", home + " XDG_CONFIG_HOME=xdg",
         (root / "home/.config/tavrel/tvr.cfg").string() + ":1:"},
        {"no home", "HOME= XDG_CONFIG_HOME=", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An error keeps the start-up box open for a key.
        directory.writeFile("keys.key", c.firstError.empty() ? "%ALTQ" : "%ESC %ALTQ");
        const Outcome outcome = run("TAVREL_BACKEND=headless " + c.environment, "/KEY=keys.key " + heating());
        expectQuitCleanly(outcome);
        if (c.firstError.empty())
            EXPECT_EQ(outcome.err.find(": error: "), std::string::npos) << outcome.err;
        else
            EXPECT_TRUE(outcome.err.starts_with(c.firstError)) << outcome.err;
    }
    // One in the current directory comes first.
    directory.writeFile("tvr.cfg", "FONT_SIZE = 1;\n");
    directory.writeFile("keys.key", "%ALTQ");
    const Outcome here = run("TAVREL_BACKEND=headless " + home + " " + xdg, "/KEY=keys.key " + heating());
    EXPECT_EQ(here.err.find(": error: "), std::string::npos) << here.err;
    expectQuitCleanly(here);
}

// A file that never ends (a device) or ends only far beyond what any input
// holds (a sparse file) is refused with a message, wherever it is named.
TEST_F(TvrTest, EndlessAndHugeFilesAreRefusedWithoutAHang) {
    const fs::path sparse = directory.path() / "sparse.sys";
    { std::ofstream(sparse).put('\0'); }
    fs::resize_file(sparse, 1ull << 30);
    struct Case {
        const char* name;
        std::string keys;
        std::string arguments;
        bool named;  // a file of the command line: its failure is the run's status
    };
    std::vector<Case> cases;
    for (const std::string& file : {std::string("/dev/zero"), std::string("sparse.sys")}) {
        if (!fs::exists(directory.path() / file)) continue;  // the device, or the file in the test's directory
        cases.push_back({"segment file", "%ESC %ALTQ", file, true});
        cases.push_back({"settings file", "%ESC %ALTQ", "/CFG=" + file + " " + heating(), true});
        cases.push_back({"File O", "F O " + file + " %ENTER %ESC %ALTQ", heating(), false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.arguments + " " + c.keys);
        const Outcome outcome = tvr(c.keys, c.arguments);
        EXPECT_TRUE(isFarewell(lastLine(outcome.out))) << outcome.out;
        EXPECT_EQ(outcome.status, c.named ? 1 : 0) << outcome.err;
        EXPECT_NE(outcome.err.find(": error: "), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.err.find("no more keys"), std::string::npos) << outcome.err;
    }
    // A key file that has none ends the headless run: there are no more keys.
    for (const char* keyFile : {"/dev/zero", "sparse.sys"}) {
        SCOPED_TRACE(keyFile);
        const Outcome outcome = run("TAVREL_BACKEND=headless", std::string("/KEY=") + keyFile + " " + heating());
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_NE(outcome.err.find("no more keys"), std::string::npos) << outcome.err;
        directory.writeFile("menu.key", std::string("F K ") + keyFile + " %ENTER");
        const Outcome fromMenu = run("TAVREL_BACKEND=headless", "/KEY=menu.key " + heating());
        EXPECT_EQ(fromMenu.status, 0) << fromMenu.err;
        EXPECT_NE(fromMenu.err.find("no more keys"), std::string::npos) << fromMenu.err;
    }
}

TEST_F(TvrTest, AMissingKeyFileFallsBackToTheKeyboard) {
    // The start-up box waits for a key that a headless run cannot get.
    const Outcome outcome = run("TAVREL_BACKEND=headless", "/KEY=absent.key");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.err.find("no more keys"), std::string::npos) << outcome.err;
    EXPECT_TRUE(isFarewell(lastLine(outcome.out))) << outcome.out;
}

TEST_F(TvrTest, BackendAndUsage) {
    const Outcome bogus = tvr("%ALTQ", "", "bogus");
    EXPECT_EQ(bogus.status, 2);
    EXPECT_NE(bogus.err.find("TAVREL_BACKEND"), std::string::npos) << bogus.err;
    const Outcome usage = tvr("", "/H");
    EXPECT_EQ(usage.status, 0);
    EXPECT_NE(usage.out.find("TAVREL_BACKEND=headless"), std::string::npos) << usage.out;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(TvrTest, SlashAndGnuOptionsPrintTheUsageOnceAndStartNothing) {
    struct Case {
        const char* arguments;
        int status;
    };
    const Case cases[] = {
        {"/H", 0},     {"/?", 0},       {"--help", 0},   {"-h", 0},           {"/H --help -h", 0},
        {"/X /H", 2},  {"--bogus", 2},  {"-x", 2},       {"--help /X -h", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = tvr("%ALTQ", c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(occurrences(outcome.out, "Command syntax: TVR"), 1u) << outcome.out;
        EXPECT_FALSE(isFarewell(lastLine(outcome.out))) << outcome.out;  // nothing was started
    }
    // After "--" a word is a file name, even --help.
    const Outcome file = tvr("%ESC %ALTQ", "-- --help");
    EXPECT_EQ(file.status, 1);
    EXPECT_EQ(file.err, "--help: error: Error opening file\n");
}

TEST_F(TvrTest, VersionIsOneLineWithTheBannersVersion) {
    const Outcome version = tvr("%ALTQ", heating() + " --version /H");
    EXPECT_EQ(version.status, 0);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(version.out, match, std::regex(R"(tvr \(Tavrel\) ([0-9]+\.[0-9]+)\n)")))
        << version.out;
    const Outcome quit = tvr("%ALTQ", "");
    EXPECT_NE(quit.out.find(" Tavrel " + match[1].str() + "\n"), std::string::npos) << quit.out;
}

// Without a display that shows a window: never a wait for keys no one can
// type. Unasked, the workbench runs headless; asked for the window, it ends
// with the graphics error and the library's reason.
TEST_F(TvrTest, NoDisplayFallsBackToHeadlessOrEndsWhenTheWindowWasAskedFor) {
    struct Case {
        const char* driver;  // SDL_VIDEODRIVER; empty: SDL's own choice
        const char* backend;
    };
    const Case cases[] = {
        {"", ""}, {"offscreen", ""}, {"dummy", ""}, {"", "sdl"}, {"offscreen", "sdl"}, {"dummy", "sdl"},
    };
    directory.writeFile("keys.key", "%ALTQ");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("driver \"") + c.driver + "\", backend \"" + c.backend + "\"");
        std::string environment = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TAVREL_BACKEND=";
        environment += c.backend;
        if (*c.driver != '\0') environment += std::string(" SDL_VIDEODRIVER=") + c.driver;
        const Outcome outcome = run(environment, "/KEY=keys.key " + heating(), 30);  // a wait is a failure
        const bool windowAskedFor = std::string(c.backend) == "sdl";
        if (windowAskedFor) {
            EXPECT_EQ(outcome.status, 1) << outcome.err;
            EXPECT_EQ(lastLine(outcome.out), "Error initialize graphic, program aborted");
            EXPECT_NE(outcome.err.find("tvr: "), std::string::npos) << outcome.err;
        } else {
            expectQuitCleanly(outcome);
            EXPECT_NE(outcome.out.find("tvr: no display ("), std::string::npos) << outcome.out;
        }
        // The reason names the driver that shows nothing.
        const std::string& reason = windowAskedFor ? outcome.err : outcome.out;
        if (*c.driver != '\0') {
            EXPECT_NE(reason.find(std::string("\"") + c.driver + "\""), std::string::npos) << reason;
        }
    }
}

}  // namespace
}  // namespace tavrel
