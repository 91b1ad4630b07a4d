// Every message the readers of segment, system and settings files can show,
// each with a small file that shows it. A second test reads the readers'
// sources and fails when a message there is missing from the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/run/SystemFixture.h"

namespace tavrel {
namespace {

using testing::SystemFixture;

// A segment S with inputs A and C, output B and a symbol X, around the body.
std::string segmentWith(const std::string& body) {
    // Every body sees inputs A and C, output B and symbol X, so a case can refer to them or
    // redeclare them; the body goes before END S.
    return "SEGMENT S\nIN A (0, 1)\nIN C (0, 1)\nOUT B (0, 1)\nSYMBOL X (0, 0, 1, 1)\n" + body + "END S\n";
}
// The newline before END_CONFIGURATION lets an entry end without one.
std::string settingsWith(const std::string& entries) {
    return "CONFIGURATION\n" + entries + "\nEND_CONFIGURATION\n";
}
// Repeats the line count times, each ending in a newline; when numbered, every '#' becomes the
// index, so "LOCAL V# (0, 1)" with count 3 gives V0, V1 and V2. The distinct names let the limit
// cases reach the limit rather than stop at a redeclaration.
std::string lines(const std::string& line, int count, bool numbered = false) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string one = line;
        // The search restarts from the front after each replacement; it ends because the digits
        // put in contain no '#'. When not numbered, the loop never runs.
        for (std::size_t at = one.find('#'); numbered && at != std::string::npos; at = one.find('#')) {
            one.replace(at, 1, std::to_string(i));
        }
        text += one + "\n";
    }
    return text;
}

// The message is matched exactly against the strings found in the sources, while shown is matched
// only as the start of a posted line, so a line with trailing detail such as "segment name: S
// expected" still matches.
struct MessageCase {
    const char* message;  // as the reader's source passes it
    std::string file;     // a system file that shows it
    const char* shown;    // the start of the line shown
};

// Built once on first call and shared by both tests. For limit cases, message holds only the word
// given in the source, and shown holds the full line with the limit, e.g. 20 LOCAL lines added to
// A, C and B give 23 variables, past the limit of 20.
const std::vector<MessageCase>& messageCases() {
    // The limit texts are built with lines(): 100 rows past the 99-rule limit, 21 columns past 20,
    // 11 segments past 10, and 51 rules with two premises each for the fuzzy-set limit.
    static const std::vector<MessageCase> cases = {
        // Segment blocks.
        {"Invalid key name", segmentWith("BOGUS\n"), "    Error Invalid key name"},
        {"Syntax Error", segmentWith("IF A IS X THEN B * 2\n"), "    Error Syntax Error"},
        {"Redeclare variable name", segmentWith("IN A (0, 1)\n"), "    Error Redeclare variable name"},
        {"Name too long", segmentWith("IN ABCDEFGHIJKLMNO (0, 1)\n"), "    Error Name too long"},
        {"Too few values", segmentWith("IN D (5)\n"), "    Error Too few values"},
        {"Invalid Key", segmentWith("SYMBOL Y AND (0, 0, 1, 1)\n"), "    Error Invalid Key"},
        {"Undefined name", segmentWith("SYMBOL Y OF D (0, 0, 1, 1)\n"), "    Error Undefined name"},
        {"Truth must lie between 0 and 1", segmentWith("SYMBOL Y (0, 0, 1, 1, 1.5)\n"),
         "    Error Truth must lie between 0 and 1"},
        {"Undefined symbol", segmentWith("IF A IS Q THEN B IS X\n"), "    Error Undefined symbol"},
        {"Undefined output", segmentWith("IF A IS X THEN D IS X\n"), "    Error Undefined output"},
        {"Symbol is not defined for this variable", segmentWith("SYMBOL Y OF B (0, 0, 1, 1)\nIF A IS Y THEN B IS X\n"),
         "    Error Symbol is not defined for this variable"},
        {"A section block starts with INITIALIZATION", segmentWith("POST_PROCESSING\nB = 1 ;\nEND\n"),
         "    Error A section block starts with INITIALIZATION"},
        {"Redeclare initialization", segmentWith("INITIALIZATION\nB = 1 ;\nEND\nINITIALIZATION\nB = 2 ;\nEND\n"),
         "    Error Redeclare initialization"},
        {"Illegal keyword", segmentWith("INITIALIZATION\nIF A > 1 THEN B = 1 ;\nEND\n"), "    Error Illegal keyword"},
        {"Redeclare ENABLE", segmentWith("ENABLE = A ;\nENABLE = C ;\n"), "    Error Redeclare ENABLE"},
        {"Found unmatched left parenthesis", segmentWith("PRESET\nB = ( 1 ;\nEND\n"),
         "    Error Found unmatched left parenthesis"},
        {"Unmatched right parenthesis", segmentWith("ENABLE = A > 1 ) ;\n"), "    Error Unmatched right parenthesis"},
        {"Not a name or a number, read as 0", segmentWith("ENABLE = A > NOTHING ;\n"),
         "    Warning Not a name or a number, read as 0"},
        {"segment name", "SEGMENT S\nIN A (0, 1)\nEND T\n", "    Error segment name: S expected"},
        {"No valid DATA_NAME = specified for DATA_TABLE =", segmentWith("DATA_TABLE A B\n"),
         "    Error No valid DATA_NAME = specified for DATA_TABLE ="},
        {"Invalid variable name", segmentWith("DATA_TABLE (A, D) 1 2 ;\n"), "    Error Invalid variable name"},
        {"Incomplete row", segmentWith("DATA_TABLE (A, B) 0 0 1 ;\n"), "    Error Incomplete row"},
        {"Value too large for a symbol name", segmentWith("DATA_TABLE (A, B) 1 100000000 ;\n"),
         "    Error Value too large for a symbol name"},
        {"variables", segmentWith(lines("LOCAL V# (0, 1)", 20, true)), "Exceeded maximum number of variables 20"},
        {"symbols", segmentWith(lines("SYMBOL Y (0, 0, 1, 1)", 100)), "Exceeded maximum number of symbols 100"},
        {"columns", segmentWith("DATA_TABLE (" + lines("A,", 20) + "B) ;\n"), "Exceeded maximum number of columns 20"},
        {"rules", segmentWith("DATA_TABLE (A, B)\n" + lines("0 0", 100) + ";\n"),
         "Exceeded maximum number of rules 99"},
        {"rules per output", segmentWith(lines("IF A IS X THEN B IS X", 100)),
         "Exceeded maximum number of rules per output 99"},
        {"fuzzy sets", segmentWith(lines("SYMBOL Y# (0, 0, 1, 1)", 51, true) +
                                   lines("IF A IS Y# AND C IS Y# THEN B IS X", 51, true)),
         "Exceeded maximum number of fuzzy sets 100"},
        // System files.
        {"segments", lines("SEGMENT S#\nIN A (0, 1)\nEND", 11, true), "Exceeded maximum number of segments 10"},
        // Settings, in a CONFIGURATION block.
        {"Get_item", settingsWith("NO_SUCH_KEY;"), "    Error Get_item: valid name expected"},
        {"Invalid delimiter", settingsWith("TEST_TIME 5;"), "    Error Invalid delimiter"},
        {"Invalid parameter", settingsWith("TEST_TIME = X;"), "    Error Invalid parameter"},
        {"Get_long", settingsWith("EVAL_SAMPLE = 5 6;"), "    Error Get_long: delimitor ;  expected"},
        {"Get_double", settingsWith("TEST_TIME = 5 6;"), "    Error Get_double: delimitor ;  expected"},
        {"File name longer than 63 characters", settingsWith("ADAPT_LOG_FILE = " + std::string(64, 'f') + ";"),
         "    Error File name longer than 63 characters"},
    };
    return cases;
}

// Each case gets a fresh fixture, so messages and counts from earlier cases cannot carry over. The
// load result is ignored because a warning or a nonfatal error may still load. On failure, every
// posted line is printed.
TEST(ReaderMessagesTest, EveryMessageIsShownByItsExample) {
    for (const MessageCase& c : messageCases()) {
        SCOPED_TRACE(c.message);
        SystemFixture fixture;
        fixture.load(c.file);
        const std::vector<std::string>& posted = fixture.messages.lines;
        EXPECT_TRUE(std::any_of(posted.begin(), posted.end(),
                                [&](const std::string& line) { return line.starts_with(c.shown); }))
            << "shown instead:\n" << ::testing::PrintToString(posted);
    }
}

// BOGUS outside any segment posts the same message as inside one. The missing file goes straight
// to loadFile, because the fixture's load would first write the file.
TEST(ReaderMessagesTest, AFileLevelErrorAndAMissingFileAreShown) {
    SystemFixture fixture;
    EXPECT_FALSE(fixture.load("BOGUS\n"));
    EXPECT_TRUE(fixture.posted("    Error Invalid key name"));
    EXPECT_FALSE(fixture.system.loadFile((fixture.directory.path() / "missing.sys").string()));
    EXPECT_TRUE(fixture.posted("Error opening file"));
}

// The messages the readers' sources pass to their error calls.
std::set<std::string> messagesInSources() {
    // Reads ConfiguredSystem.cpp and every .cpp directly inside the language and settings folders;
    // directory_iterator does not descend into subfolders.
    const std::filesystem::path root = TAVREL_SOURCE_DIR;
    std::vector<std::filesystem::path> files = {root / "run" / "ConfiguredSystem.cpp"};
    for (const char* folder : {"language", "settings"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            if (entry.path().extension() == ".cpp") files.push_back(entry.path());
        }
    }
    // Matches one of the error call names, or sourceError with one word argument and a comma, then
    // an optional '(' and either a quoted literal (group 1) or an uppercase name (group 2). For
    // example, error("Syntax Error") gives group 1 "Syntax Error", and warning(SOME_NAME) gives
    // group 2.
    const std::regex call(R"re(\b(?:error|nonFatalError|warning|fail|limitError|sourceError\(\w+,)\s*\(?(?:"([^"]*)"|([A-Z_]+)\b))re");
    // Collects string constants so that a call passing a name can be resolved to its text; the map
    // is kept per file.
    const std::regex constant(R"re(constexpr std::string_view ([A-Z_]+) = "([^"]*)")re");
    std::set<std::string> messages;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        std::map<std::string, std::string> constants;
        // Constants are gathered before the calls are scanned, so a call above the declaration
        // still resolves.
        for (std::sregex_iterator i(source.begin(), source.end(), constant), end; i != end; ++i) {
            constants[(*i)[1]] = (*i)[2];
        }
        for (std::sregex_iterator i(source.begin(), source.end(), call), end; i != end; ++i) {
            // A literal is taken as it stands; a name without a matching constant in the same file
            // is dropped without notice.
            if ((*i)[1].matched) {
                messages.insert((*i)[1]);
            } else if (constants.count((*i)[2]) != 0) {
                messages.insert(constants[(*i)[2]]);
            }
        }
    }
    return messages;
}

// The check runs one way only: each source message must be listed, but a table entry absent from
// the sources is not flagged.
TEST(ReaderMessagesTest, TheTableHoldsEveryMessageOfTheSources) {
    std::set<std::string> listed;
    for (const MessageCase& c : messageCases()) listed.insert(c.message);
    const std::set<std::string> found = messagesInSources();
    // Without this bound, a wrong source path or a regex matching nothing would leave found empty
    // and pass the loop below vacuously.
    EXPECT_GT(found.size(), 30u) << "the sources were not read";
    for (const std::string& message : found) EXPECT_EQ(listed.count(message), 1u) << "no example shows: " << message;
}

}  // namespace
}  // namespace tavrel
