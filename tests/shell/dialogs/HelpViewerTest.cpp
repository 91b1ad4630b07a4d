/*
 * Tests HelpViewer on help files written to a temporary directory, and tests locateHelpFile's
 * search order. Lines starting with "@" begin topics: the index lists their names in file order,
 * and lines before the first "@" belong to no topic. Text lines such as "1: FILE" are cross
 * references, which a digit key or Enter follows. Topic lookup ignores case and the last character
 * of the name asked for. Names that are a prefix of "TOPICS", the empty name included, open the
 * index instead.
 */
#include "shell/dialogs/HelpViewer.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/KeyCodes.h"
#include "shell/dialogs/DialogServices.h"
#include "tests/support/TempDirectory.h"
#include "tests/ui/WindowFixture.h"

namespace tavrel {
namespace {

// Each loaded text line ends in a single space where its line break was, whether that break was
// "\n" or "\r\n"; index names get no such space.
constexpr std::string_view HELP_TEXT =
    "lines before the first topic are ignored\n"
    "@RUN MODE\n"
    "Run mode text\n"
    "1: FILE\n"
    "2: NOWHERE\n"
    " : not a reference\r\n"
    "@FILE\n"
    "File text\n"
    "@Display\n"
    "x\n";

class HelpViewerTest : public testing::WindowTest {
protected:
    // Puts "|" after each loaded line, so an empty or unfound topic gives "".
    std::string texts() const {
        std::string all;
        for (const std::string& line : viewer.lines().items()) all += line + "|";
        return all;
    }
    testing::TempDirectory directory;
    // viewer is declared after directory, so the help file is written before the viewer reads it.
    HelpViewer viewer{windows, directory.writeFile("tvr.hlp", HELP_TEXT)};
};

TEST_F(HelpViewerTest, IndexListsTheTopicsInFileOrder) {
    ASSERT_TRUE(viewer.fileOpen());
    ASSERT_EQ(viewer.topics().count(), 3);
    EXPECT_EQ(viewer.topics()[0], "RUN MODE");
    EXPECT_EQ(viewer.topics()[1], "FILE");
    EXPECT_EQ(viewer.topics()[2], "Display");
}

TEST_F(HelpViewerTest, TopicsMatchOnAllButTheirLastCharacter) {
    struct Case {
        const char* topic;
        bool found;
        const char* text;
    };
    // The name asked for, less its last character, is compared with the start of each topic,
    // ignoring case. "file" becomes "fil" and finds FILE; "Q" becomes "" and finds the first
    // topic. "NOWHERE " finds nothing, and a name longer than every topic fails, leaving no lines.
    const Case cases[] = {
        {"Run", true, "Run mode text |1: FILE |2: NOWHERE | : not a reference |"},
        {"FILE ", true, "File text |"},
        {"file", true, "File text |"},
        {"display", true, "x |"},
        {"Q", true, "Run mode text |1: FILE |2: NOWHERE | : not a reference |"},  // any topic matches
        {"NOWHERE ", false, ""},
        {"RUN MODE AND MORE", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(viewer.loadTopic(c.topic), c.found) << c.topic;
        EXPECT_EQ(texts(), c.text) << c.topic;
    }
}

TEST_F(HelpViewerTest, IndexOpensForPrefixesOfTopics) {
    struct Case {
        const char* topic;
        bool index;
    };
    // One character past "TOPICS" no longer opens the index.
    const Case cases[] = {{"", true}, {"TOPIC", true}, {"T", true}, {"TOPICS", true}, {"TOPICSX", false}, {"RUN", false}};
    for (const Case& c : cases) EXPECT_EQ(HelpViewer::opensIndex(c.topic), c.index) << c.topic;
}

TEST_F(HelpViewerTest, FollowedTopicIsTheIndexLineOrTheTextAfterTheKey) {
    // From the index, the whole line is the topic; from a text line, it is the text after the
    // key's ": ", and a bare "1:" gives "".
    EXPECT_EQ(HelpViewer::followedTopic("RUN MODE", true), "RUN MODE");
    EXPECT_EQ(HelpViewer::followedTopic("1: FILE ", false), "FILE ");
    EXPECT_EQ(HelpViewer::followedTopic("1:", false), "");
}

TEST_F(HelpViewerTest, CrossReferenceKeyOpensItsTopicAndEscLeaves) {
    paintPattern();
    const auto before = pixels();
    keys.add({'1', KEY_ESC});
    // "Run" opens RUN MODE, '1' follows its first reference to FILE, and Esc leaves with the
    // screen restored.
    EXPECT_EQ(viewer.runTopic("Run", true), KEY_ESC);
    EXPECT_EQ(texts(), "File text |");
    EXPECT_EQ(pixels(), before);
}

TEST_F(HelpViewerTest, EnterOnACrossReferenceAndOnAnIndexLineFollowsIt) {
    keys.add({KEY_ENTER, KEY_ESC});
    viewer.runTopic("RUN MODE", true);
    EXPECT_EQ(texts(), "File text |");
    // In the index, Down moves from RUN MODE to FILE before Enter follows it.
    keys.add({KEY_DOWN, KEY_ENTER, KEY_ESC});
    viewer.runTopic("TOPIC", true);
    EXPECT_EQ(texts(), "File text |");
}

TEST_F(HelpViewerTest, CrossReferenceToNowhereShowsAnEmptyTopic) {
    // '2' follows a reference to NOWHERE, which has no topic, so the page is empty; Enter, Left
    // and Right there are still read, and none is left over.
    keys.add({'2', KEY_ENTER, KEY_LEFT, KEY_RIGHT, KEY_ESC});
    EXPECT_EQ(viewer.runTopic("Run", true), KEY_ESC);
    EXPECT_EQ(texts(), "");
    EXPECT_EQ(keys.left(), 0u);
}

TEST_F(HelpViewerTest, MissingFileGivesAnEmptyViewerThatEscLeaves) {
    HelpViewer missing(windows, directory.path() / "absent.hlp");
    EXPECT_FALSE(missing.fileOpen());
    EXPECT_EQ(missing.topics().count(), 0);
    keys.add({KEY_ENTER, KEY_ESC});
    // Without a file, the index and every topic are empty, yet Esc still leaves.
    EXPECT_EQ(missing.runTopic("TOPIC", true), KEY_ESC);
    keys.add({KEY_ESC});
    EXPECT_EQ(missing.runTopic("File", true), KEY_ESC);
}

TEST_F(HelpViewerTest, OverlongLinesAreCut) {
    const std::string longLine(1000, 'w');
    HelpViewer wide(windows, directory.writeFile("wide.hlp", "@" + longLine + "\n" + longLine + "\n"));
    ASSERT_EQ(wide.topics().count(), 1);
    EXPECT_EQ(wide.topics()[0].size(), HelpViewer::LINE_LIMIT - 1);
    // "W" less its last character is "", so it matches the only topic.
    ASSERT_TRUE(wide.loadTopic("W"));
    EXPECT_EQ(wide.lines()[0].size(), HelpViewer::LINE_LIMIT + 1);
    keys.add({KEY_ESC});
    EXPECT_EQ(wide.runTopic("W", true), KEY_ESC);
}

TEST_F(HelpViewerTest, AnIndexPastSixteenBitLineNumbersFollowsItsLastTopic) {
    // Topic names differ before their last character, which matching ignores.
    std::string text;
    char line[40];
    // 32769 topics put the last index line at position 32768, one past the largest signed 16-bit
    // value.
    for (int i = 0; i < 32769; ++i) {
        std::snprintf(line, sizeof line, "@T%06d.\ntext %d\n", i, i);
        text += line;
    }
    HelpViewer large(windows, directory.writeFile("large.hlp", text));
    ASSERT_EQ(large.topics().count(), 32769);
    // End moves to the last index line, and Enter must load that topic's text, "text 32768 ".
    keys.add({KEY_END, KEY_ENTER, KEY_ESC});
    EXPECT_EQ(large.runTopic("TOPICS", true), KEY_ESC);
    ASSERT_EQ(large.lineCount(), 1);
    EXPECT_EQ(large.lines()[0], "text 32768 ");
    EXPECT_EQ(keys.left(), 0u);
}

TEST_F(HelpViewerTest, F1InAPullDownOpensTheTopicOfItsTitle) {
    windows.registerHelp(&viewer, KEY_F1);
    DialogServices dialogs(windows);
    const std::vector<std::string> items = {"A: first"};
    // F1 opens help on the pull-down's title, which loads FILE here. The first Esc leaves help and
    // the second leaves the pull-down.
    keys.add({KEY_F1, KEY_ESC, KEY_ESC});
    dialogs.runPullDown(items, MENU_FILE, true);
    dialogs.closePullDowns();
    EXPECT_EQ(texts(), "File text |");
    keys.add({'1', KEY_ESC});
    // showHelp now goes to the registered viewer, and '1' follows the reference to FILE.
    EXPECT_EQ(dialogs.showHelp("Run"), KEY_ESC);
    EXPECT_EQ(texts(), "File text |");
}

// Each place, once it holds a help file, wins over those after it: the
// current directory, the user's data directory, the program's, the
// installed data directory.
TEST_F(HelpViewerTest, HelpFileIsLookedForHereThenInTheUsersDataThenBesideTheProgramThenInstalled) {
    const std::filesystem::path programDirectory = directory.path() / "bin";
    const std::filesystem::path work = directory.path() / "work";
    const std::filesystem::path home = directory.path() / "home";
    const std::filesystem::path userData = home / ".local" / "share" / "tavrel";
    const std::filesystem::path installed = directory.path() / "share" / "tavrel";
    for (const std::filesystem::path& made : {programDirectory, work, userData, installed})
        std::filesystem::create_directories(made);
    const std::string homeText = home.string();
    // The reader answers only HOME, so the rest of the real environment cannot affect the search.
    const EnvironmentReader environment = [&homeText](const char* name) -> const char* {
        return std::string_view(name) == "HOME" ? homeText.c_str() : nullptr;
    };
    const std::filesystem::path previous = std::filesystem::current_path();
    // The search looks in the current directory, so the test moves into work and goes back at the
    // end.
    std::filesystem::current_path(work);
    EXPECT_EQ(locateHelpFile(programDirectory, environment), "tvr.hlp");  // nowhere: the bare name
    const auto place = [&](const std::filesystem::path& to) {
        std::filesystem::copy_file(directory.path() / "tvr.hlp", to / "tvr.hlp");
    };
    place(installed);
    EXPECT_EQ(locateHelpFile(programDirectory, environment), installed / "tvr.hlp");
    // A trailing separator on the program directory gives the same answer.
    EXPECT_EQ(locateHelpFile(directory.path() / "bin/", environment), installed / "tvr.hlp");
    place(programDirectory);
    EXPECT_EQ(locateHelpFile(programDirectory, environment), programDirectory / "tvr.hlp");
    place(userData);
    EXPECT_EQ(locateHelpFile(programDirectory, environment), userData / "tvr.hlp");
    place(work);
    // Found in the current directory, the result is the bare relative name.
    EXPECT_EQ(locateHelpFile(programDirectory, environment), "tvr.hlp");
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace tavrel
