/*
 * Checks that malformed, binary, oversized and deeply nested block text is reported through posted
 * lines and never crashes the loader, and that the variable count never passes MAX_VARIABLES even
 * on failed loads. Two Segments loading from one SourceReader in turn show that each load leaves
 * the reader just after its own block, with or without a name on END. A listener checks that each
 * error arrives with file, line and column. Copies made with the Segment copy constructor are run
 * after the original is freed, so a copy must own its variables and statement lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/SourceErrorReporter.h"
#include "language/Statements.h"
#include "tests/language/SegmentTestSupport.h"

namespace tavrel {
namespace {

using testing::loadSegment;

// Matches whole lines exactly, leading spaces included; an empty list gives false.
bool anyLineIs(const std::vector<std::string>& lines, const std::string& wanted) {
    for (const std::string& line : lines) {
        if (line == wanted) return true;
    }
    return false;
}

TEST(SegmentRobustnessTest, MalformedBlocksAreReportedNeverCrash) {
    std::string longLine(10000, 'A');
    std::string binary = "S\nIN A(0,1)\n";
    // Every byte value from 255 down to 0, NUL included, follows a valid declaration with no line
    // break.
    for (int c = 255; c >= 0; --c) binary += static_cast<char>(c);
    std::string deepIf = "S\nLOCAL A(0,1)\nINITIALIZATION\n";
    // 100000 IFs that are never closed, inside INITIALIZATION.
    for (int i = 0; i < 100000; ++i) deepIf += "IF A THEN\n";
    std::string manyVariables = "S\n";
    // 200 declarations, far past the limit of 20 named in the expected message.
    for (int i = 0; i < 200; ++i) manyVariables += "IN V" + std::to_string(i) + "(0,1)\n";
    std::string deepParens = "S\nLOCAL A(0,1)\nENABLE = ";
    // 100000 opening parentheses, none of them closed.
    for (int i = 0; i < 100000; ++i) deepParens += "( ";
    struct Case {
        std::string text;
        const char* wantedLine;  // a line that must be among the posted ones, or null
    };
    const Case cases[] = {
        {"S\nIN A(0,1)\nINITIALIZATION\nA = ( 1 +", "    Error Found unmatched left parenthesis"},
        {"S\nIN A(0,1)\nPRESET\nA = 1 ;\n", "    Error Syntax Error: END expected"},
        {"S\nIN A(0,1)\nSYMBOL X (0,0", "    Error Syntax Error"},
        {"S\nIN A(0,1)\nIF A IS", "    Error Syntax Error"},
        {"S\nIN A(0,1)\nIF", "    Error Syntax Error"},
        {"S\nIN A(0,1)\nDATA_TABLE (A", "    Error Syntax Error: ) expected"},
        {"S\nIN A(0,1)\nENABLE =", "    Error Syntax Error"},
        {"S\nIN A(0,1)\nINITIALIZATION\nIF A THEN", "    Error Illegal keyword"},
        {"S\n" + longLine + "\nEND S\n", "    Error Invalid key name"},
        {"S\nIN " + longLine + "(0,1)\nEND S\n", nullptr},
        {binary, "    Error Invalid key name"},
        {deepIf, "    Error Illegal keyword"},
        {deepParens, "    Error Found unmatched left parenthesis"},
        {manyVariables, "Exceeded maximum number of variables 20"},
        {"S\nIN MY VAR(0,1)\nOUT Y(0,1)\nIF MY VAR IS X THEN Y IS X\nEND S\n", "    Error Undefined name"},
        {"S\nIN A(0,1)\n", nullptr},  // END missing: the block ends with the file
        {"", nullptr},
        {"S", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const auto loaded = loadSegment(c.text);
        // Cases with a null wanted line may load or fail; only the variable cap below is checked
        // for them.
        if (c.wantedLine != nullptr) {
            EXPECT_FALSE(loaded.loaded);
            EXPECT_TRUE(anyLineIs(loaded.lines(), c.wantedLine))
                << (loaded.lines().empty() ? std::string("no lines") : loaded.lines().back());
        }
        // Checked for every case, failed loads included, so a loaded result always carries a
        // segment to ask.
        EXPECT_LE(loaded->variableCount(), MAX_VARIABLES);
    }
}

// Nesting far deeper than any call stack holds: parsing, running, copying
// and freeing keep their place on the heap.
TEST(SegmentRobustnessTest, IfsNestToAnyDepth) {
    constexpr int LEVELS = 100000;
    std::string text = "S\nLOCAL A(0,1)\nLOCAL B(0,1)\nINITIALIZATION\n";
    // A starts at 0, so on the first run every condition holds and only the innermost assignment
    // runs.
    for (int i = 0; i < LEVELS; ++i) text += "IF A < 1 THEN\n";
    text += "A = 1 ;\n";  // reached only when every condition held
    // Each ELSE closes one level, innermost first; on the second run A is 1, so the outermost
    // condition fails and its ELSE sets B.
    for (int i = 0; i < LEVELS; ++i) text += "ELSE B = 1 ; ENDIF\n";
    text += "END\nEND S\n";
    auto loaded = loadSegment(text);
    ASSERT_TRUE(loaded.loaded);
    EXPECT_TRUE(loaded.lines().empty());
    // The original is freed before the copy runs, so the copy's statement tree must not point into
    // it.
    Segment copy(*loaded, nullptr);
    loaded.segment.reset();
    copy.runInitialization();
    EXPECT_EQ(testing::valueOf(copy, "A"), 1.0f);
    EXPECT_EQ(testing::valueOf(copy, "B"), 0.0f);
    copy.runInitialization();  // now the outermost ELSE runs
    EXPECT_EQ(testing::valueOf(copy, "B"), 1.0f);
}

TEST(SegmentRobustnessTest, ABlockWithoutEndLoadsUpToTheEndOfTheFile) {
    // The lone END closes INITIALIZATION; the block itself has no END and ends with the file.
    const auto loaded = loadSegment("S\nIN A(0,1)\nLOCAL B(0,1)\nINITIALIZATION\nB = A ;\nEND\n");
    EXPECT_TRUE(loaded.loaded);
    EXPECT_EQ(loaded->variableCount(), 2);
}

TEST(SegmentRobustnessTest, TheReaderStandsAfterTheBlock) {
    testing::TempDirectory directory;
    const std::string file = directory.writeFile(
        "two.seg", "FIRST\nIN A(0,1)\nEND FIRST\nSECOND\nIN B(0,1)\nEND SECOND\n");
    static const char* const NONE[] = {""};
    // Both Segments take their text from this one reader, so the second load starts where the
    // first stopped.
    SourceReader reader(file, KeywordList(NONE), 0, false);
    Segment first(0);
    Segment second(1);
    EXPECT_TRUE(first.load(reader));
    EXPECT_TRUE(second.load(reader));
    EXPECT_EQ(second.name(), "SECOND");
    // Variable names are kept with a trailing space.
    EXPECT_EQ(second.variableNameAt(0), "B ");
}

TEST(SegmentRobustnessTest, AnEndWithoutNameLeavesTheNextLineToTheFile) {
    testing::TempDirectory directory;
    const std::string file = directory.writeFile(
        "two.seg", "FIRST\nIN A(0,1)\nEND   ! no name\nSECOND\nIN B(0,1)\nEND\n");
    static const char* const NONE[] = {""};
    SourceReader reader(file, KeywordList(NONE), 0, false);
    testing::CollectingMessageSink sink;
    Segment first(0, &sink);
    Segment second(1, &sink);
    EXPECT_TRUE(first.load(reader));
    EXPECT_TRUE(second.load(reader));
    EXPECT_EQ(second.name(), "SECOND");
    // The streamed front() is evaluated only when the check fails, that is, when the list is not
    // empty.
    EXPECT_TRUE(sink.lines.empty()) << sink.lines.front();
}

class RecordingListener final : public SourceErrorListener {
public:
    // Records each error as "message@line:column" in order of arrival, and expects every error to
    // name segment.seg as its file.
    void sourceError(const SourceError& error) override {
        places.push_back(std::string(error.message) + "@" + std::to_string(error.line) + ":" +
                         std::to_string(error.column));
        EXPECT_NE(error.file.find("segment.seg"), std::string_view::npos);
    }
    std::vector<std::string> places;
};

TEST(SegmentRobustnessTest, ListenerHearsFileLineAndColumnOfEachError) {
    RecordingListener listener;
    std::string text = "S\nIN A(0,1)\n  BOGUS\nIN A(0,1)\n";
    for (int i = 0; i < 20; ++i) text += "IN V" + std::to_string(i) + "(0,1)\n";
    const auto loaded = loadSegment(text + "END S\n", {.errorListener = &listener});
    EXPECT_FALSE(loaded.loaded);
    const std::vector<std::string> expected = {"Invalid key name@3:3", "Redeclare variable name@4:4",
                                               "Exceeded maximum number of variables 20@24:1"};
    EXPECT_EQ(listener.places, expected);
}

TEST(SegmentRobustnessTest, ClonedStatementListsAreIndependent) {
    auto s = loadSegment(
        "S\nLOCAL A(0,100)\nLOCAL B(0,100)\nPRESET\nA = 1 ;\nIF A > 0 THEN B = 2 ; ENDIF\nA = A + 3 ;\nEND\nEND S\n");
    ASSERT_TRUE(s.loaded);
    auto copy = std::make_unique<Segment>(*s, nullptr);
    // A = 1, then B = 2 since A > 0, then A = 1 + 3 = 4.
    copy->runPreset(0);
    EXPECT_NEAR(testing::valueOf(*copy, "A"), 4.0f, 0.01f);
    EXPECT_NEAR(testing::valueOf(*copy, "B"), 2.0f, 0.01f);
    copy.reset();
    // With the copy freed the original's own preset still runs and gives the same 4.
    s->runPreset(0);
    EXPECT_NEAR(testing::valueOf(*s, "A"), 4.0f, 0.01f);
}

}  // namespace
}  // namespace tavrel
