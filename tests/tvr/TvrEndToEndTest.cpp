// Drives the built tvr program headless with key files and checks what a
// user could check from outside: exit status, closing lines, screenshots,
// the print file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PngPixels.h"
#include "app/ProgramTexts.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;

using Outcome = testing::CommandOutcome;
using testing::shellQuoted;

std::string lastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
    const std::size_t start = trimmed.rfind('\n');
    return start == std::string::npos ? trimmed : trimmed.substr(start + 1);
}

bool isFarewell(const std::string& line) {
    return std::find(FAREWELL_LINES.begin(), FAREWELL_LINES.end(), line) != FAREWELL_LINES.end();
}

class TvrTest : public ::testing::Test {
protected:
    // Runs tvr in the test's directory with the keys as its key file.
    Outcome tvr(const std::string& keys, const std::string& arguments, const std::string& backend = "headless") {
        directory.writeFile("keys.key", keys);
        return run("TAVREL_BACKEND=" + backend, "/KEY=keys.key " + arguments);
    }
    // tvr in the test's directory, stopped after two minutes at the latest.
    Outcome run(const std::string& environment, const std::string& arguments) {
        return testing::runCommand("cd " + shellQuoted(directory.path().string()) + " && " + environment +
                                       " timeout 120 " + shellQuoted(TVR_PATH) + " " + arguments,
                                   (directory.path() / "stderr.txt").string());
    }

    static std::string example(const char* name) { return shellQuoted(std::string(TAVREL_EXAMPLES "/") + name); }
    static std::string heating() { return example("heating/heating.sys"); }

    std::vector<fs::path> screenshots() const {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(directory.path()))
            if (entry.path().extension() == ".png") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    // Ended by Alt-Q: status 0, the banner and a closing line, no complaint.
    static void expectQuitCleanly(const Outcome& outcome) {
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_NE(outcome.out.find(" Tavrel 1.0"), std::string::npos) << outcome.out;
        EXPECT_TRUE(isFarewell(lastLine(outcome.out))) << outcome.out;
        EXPECT_EQ(outcome.err.find("no more keys"), std::string::npos) << "the key file ran out early\n" << outcome.err;
    }

    testing::TempDirectory directory;
};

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
    expectQuitCleanly(tvr(keys, heating()));
    const std::vector<fs::path> shots = screenshots();
    ASSERT_EQ(shots.size(), 3u);
    const auto middle = [](const fs::path& file) { return testing::PngPixels::read(file).region(0, 30, 639, 440); };
    EXPECT_EQ(middle(shots[0]), middle(shots[1]));
    EXPECT_NE(middle(shots[1]), middle(shots[2]));
}

TEST_F(TvrTest, BadFilesAtStartUpKeepTheWorkbenchUsable) {
    directory.writeFile("broken.sys", "SEGMENT BROKEN\nIN X (0, 1\nIF X IS NOWHERE THEN\nEND BROKEN\n");
    directory.writeFile("bad.cfg", "MENU_COLOR = PURPLE;\nWINDOW_SPLIT = ;\n");
    struct Case {
        const char* name;
        std::string arguments;
    };
    const Case cases[] = {
        {"missing segment file", "nothere.sys"},
        {"segment with errors", "broken.sys"},
        {"missing settings file", "/CFG=absent.cfg " + heating()},
        {"settings with errors", "/CFG=bad.cfg " + heating()},
    };
    for (const Case& c : cases) {
        // The start-up box waits for a key; then the menus still work.
        const Outcome outcome = tvr("%ESC R S 5 %ESC %ALTQ", c.arguments);
        SCOPED_TRACE(c.name);
        expectQuitCleanly(outcome);
    }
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
    };
    std::vector<Case> cases;
    for (const std::string& file : {std::string("/dev/zero"), std::string("sparse.sys")}) {
        if (!fs::exists(directory.path() / file)) continue;  // the device, or the file in the test's directory
        cases.push_back({"segment file", "%ESC %ALTQ", file});
        cases.push_back({"settings file", "%ESC %ALTQ", "/CFG=" + file + " " + heating()});
        cases.push_back({"File O", "F O " + file + " %ENTER %ESC %ALTQ", heating()});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.arguments + " " + c.keys);
        expectQuitCleanly(tvr(c.keys, c.arguments));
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

}  // namespace
}  // namespace tavrel
