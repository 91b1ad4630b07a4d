/*
 * Checks the messages a segment load reports. Each case wraps a few lines in a small valid segment
 * and loads it through loadSegment. It compares the reported lines, normally the offending source
 * line, a line with a caret under the word, and "    Error " with the message. It also checks
 * whether the load still succeeds. Further tests cover how list values are separated, a wrong name
 * after END, failures at the start and end of the text, limit errors, and a block with several
 * errors, which are all reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ScaledValue.h"
#include "tests/language/SegmentTestSupport.h"

namespace tavrel {
namespace {

using testing::loadSegment;

// A clean segment around one bad line.
const char* const HEAD =
    "S\n"
    "IN A(0,10)\n"
    "OUT B(0,10)\n"
    "SYMBOL X (0,0,5,10)\n"
    "IF A IS X THEN B IS X\n";
const char* const TAIL = "END S\n";

struct ErrorCase {
    const char* lines;     // inserted between HEAD and TAIL
    const char* errorLine; // the line shown
    // Column of the "^", counted from 0.
    int caret;
    const char* message;   // after "    Error "
    bool loads;            // errors that do not fail the load
};

// Each case must yield exactly one error of three lines, and the load result must match loads.
void expectError(const ErrorCase& c) {
    SCOPED_TRACE(c.lines);
    const auto loaded = loadSegment(std::string(HEAD) + c.lines + TAIL);
    EXPECT_EQ(loaded.loaded, c.loads);
    const std::vector<std::string> expected = {c.errorLine, std::string(c.caret, ' ') + "^",
                                               std::string("    Error ") + c.message};
    EXPECT_EQ(loaded.lines(), expected);
}

// Names ignore case, so "IN a" redeclares A, and a 15-character name is too long; GAIN needs an
// output, which the input A is not.
TEST(SegmentErrorTest, EachErrorShowsItsLineCaretAndMessage) {
    // The caret follows fixed rules. "Too few values" and ") expected" point at the last value
    // read, such as 1 at column 7 in "IN C(0,1", while a bad word or number is marked itself. A
    // missing THEN is found at the next line's first word, and an IF without ENDIF meets END as an
    // illegal keyword. Only the invalid key after SYMBOL NOPE lets the load succeed; there the
    // point list follows directly, unlike the SYMBOL Y AND A case below, which fails.
    const ErrorCase cases[] = {
        {"BOGUS\n", "BOGUS", 0, "Invalid key name", false},
        {"GAIN A 2\n", "GAIN A 2", 5, "Undefined output", false},
        {"GAIN C 2\n", "GAIN C 2", 5, "Undefined output", false},
        {"IN C\n", "IN C", 3, "Syntax Error: ( expected", false},
        {"IN C(0,1\n", "IN C(0,1", 7, "Syntax Error: ) expected", false},
        {"IN a(0,1)\n", "IN a(0,1)", 3, "Redeclare variable name", false},
        {"IN ABCDEFGHIJKLMNO(0,1)\n", "IN ABCDEFGHIJKLMNO(0,1)", 3, "Name too long", false},
        {"SYMBOL NOPE AND (0,0,1,1)\n", "SYMBOL NOPE AND (0,0,1,1)", 12, "Invalid Key", true},
        {"SYMBOL Y OF C (0,0,1,1)\n", "SYMBOL Y OF C (0,0,1,1)", 12, "Undefined name", false},
        {"SYMBOL ABCDEFGHIJKLMNO (0,0,1,1)\n", "SYMBOL ABCDEFGHIJKLMNO (0,0,1,1)", 7, "Name too long",
         false},
        {"SYMBOL Y (0,0,1,1,0.5,2\n", "SYMBOL Y (0,0,1,1,0.5,2", 22, "Syntax Error: ) expected", false},
        {"IF C IS X THEN B IS X\n", "IF C IS X THEN B IS X", 3, "Undefined name", false},
        {"IF A IS Q THEN B IS X\n", "IF A IS Q THEN B IS X", 8, "Undefined symbol", false},
        {"IF A IS X THEN C IS X\n", "IF A IS X THEN C IS X", 15, "Undefined output", false},
        {"IF A IS X THEN B IS Q\n", "IF A IS X THEN B IS Q", 20, "Undefined symbol", false},
        {"IF A IS X THEN B * 2\n", "IF A IS X THEN B * 2", 17, "Syntax Error", false},
        {"IF A + 2 THEN B IS X\n", "IF A + 2 THEN B IS X", 5, "Syntax Error", false},
        {"IF A IS X BUT B IS X\n", "IF A IS X BUT B IS X", 10, "Syntax Error", false},
        {"IF A IS X\nIN C(0,1)\n", "IN C(0,1)", 0, "Syntax Error", false},  // THEN missing
        {"SYMBOL Y OF B (0,0,1,1)\nIF A IS Y THEN B IS X\n", "IF A IS Y THEN B IS X", 8,
         "Symbol is not defined for this variable", false},
        {"INITIALIZATION\nB = 1 ;\nEND\nINITIALIZATION\nB = 2 ;\nEND\n", "INITIALIZATION", 0,
         "Redeclare initialization", false},
        {"INITIALIZATION\nZ = 3 ;\nEND\n", "Z = 3 ;", 0, "Syntax Error", false},
        {"INITIALIZATION\nB == 3 ;\nEND\n", "B == 3 ;", 2, "Syntax Error", false},
        {"INITIALIZATION\nIF A > 1 THEN B = 1 ;\nEND\n", "END", 0, "Illegal keyword", false},
        {"INITIALIZATION\nIF A THEN B = 1 ; ELSE B = 2 ; RESET\nEND\n",
         "IF A THEN B = 1 ; ELSE B = 2 ; RESET", 31, "Illegal keyword", false},
        {"INITIALIZATION\nB = 1 ;\nSYMBOL Y (0,0,1,1)\n", "SYMBOL Y (0,0,1,1)", 0, "Syntax Error", false},
        {"PRESET\nB = 1 ;\nINITIALIZATION\nEND\n", "INITIALIZATION", 0, "Syntax Error", false},
        {"PRESET\nB = ( 1 ;\nEND\n", "B = ( 1 ;", 6, "Found unmatched left parenthesis", false},
        {"ENABLE = A > 1 ;\nENABLE = A > 2 ;\n", "ENABLE = A > 2 ;", 0, "Redeclare ENABLE", false},
        {"ENABLE A > 1 ;\n", "ENABLE A > 1 ;", 7, "Syntax Error: = expected", false},
        {"ENABLE = A > 1 ) ;\n", "ENABLE = A > 1 ) ;", 15, "Unmatched right parenthesis", false},
        {"DATA_TABLE (A, C) 1 2 ;\n", "DATA_TABLE (A, C) 1 2 ;", 15, "Invalid variable name", false},
        {"DATA_TABLE (A, B) 1 100000000 ;\n", "DATA_TABLE (A, B) 1 100000000 ;", 20,
         "Value too large for a symbol name", false},
        {"DATA_TABLE (A, B) 1 -1000000 ;\n", "DATA_TABLE (A, B) 1 -1000000 ;", 20,
         "Value too large for a symbol name", false},
        // A ")" that ends a list too early, on its own line.
        {"SYMBOL Y (1,2,3)\n", "SYMBOL Y (1,2,3)", 14, "Too few values", false},
        {"IN C(5)\n", "IN C(5)", 5, "Too few values", false},
        {"SYMBOL Y (0,0,1,1,1.5)\n", "SYMBOL Y (0,0,1,1,1.5)", 18, "Truth must lie between 0 and 1", false},
        {"SYMBOL Y (0,0,1,1,-0.5)\n", "SYMBOL Y (0,0,1,1,-0.5)", 18, "Truth must lie between 0 and 1", false},
        {"SYMBOL Y (0,0,1,Z)\n", "SYMBOL Y (0,0,1,Z)", 16, "Syntax Error: number expected", false},
        // After an error inside ENABLE the rest of it up to ";" is skipped.
        {"ENABLE = A ) > 5 ;\n", "ENABLE = A ) > 5 ;", 11, "Unmatched right parenthesis", false},
        {"POST_PROCESSING\nB = 1 ;\nEND\n", "POST_PROCESSING", 0, "A section block starts with INITIALIZATION",
         false},
        // An empty token ends a statement list, or stands after an operand.
        {"INITIALIZATION\nB = 3 ; ;\nEND\n", "B = 3 ; ;", 8, "Syntax Error", false},
        {"INITIALIZATION\nB = 3 ,, ;\nEND\n", "B = 3 ,, ;", 7, "Syntax Error", false},
        {"PRESET\nIF A THEN B = 3 ; ; ENDIF\nEND\n", "IF A THEN B = 3 ; ; ENDIF", 18, "Syntax Error", false},
        // A row cut short by ";" is found at the word after it.
        {"DATA_TABLE (A, B) 0 0 5 10 10 ;\n", "END S", 0, "Incomplete row", false},
        {"DATA_TABLE (A, B) 0 X ;\n", "DATA_TABLE (A, B) 0 X ;", 20, "Syntax Error: number expected", false},
    };
    for (const ErrorCase& c : cases) expectError(c);
}

// The values of a list end at a comma or a blank; the last one at ")".
TEST(SegmentErrorTest, ListValuesAreSeparatedByCommasOrBlanks) {
    struct Accepted {
        const char* lines;
        std::vector<float> values;  // C's minimum and maximum, or Y's points, truth, center
    };
    // An omitted truth defaults to 1 and an omitted center to 0, and a newline inside the list
    // acts like a blank.
    const Accepted accepted[] = {
        {"IN C (0 100)\n", {0, 100}},
        {"IN C(0,100)\n", {0, 100}},
        {"IN C (-5    5)\n", {-5, 5}},
        {"IN C (-5\n5)\n", {-5, 5}},
        {"IN C ( 0 100 )\n", {0, 100}},
        {"IN C (0 , 100)\n", {0, 100}},
        {"SYMBOL Y OF B (8 8 8 8)\n", {8, 8, 8, 8, 1, 0}},
        {"SYMBOL Y (1 2 3 4 0.5)\n", {1, 2, 3, 4, 0.5f, 0}},
        {"SYMBOL Y (1 2 3 4 0.5 2.5)\n", {1, 2, 3, 4, 0.5f, 2.5f}},
        {"SYMBOL Y (1, 2 3,4)\n", {1, 2, 3, 4, 1, 0}},
        {"SYMBOL Y (1 2\n 3 4)\n", {1, 2, 3, 4, 1, 0}},
        {"SYMBOL Y (1 2 3 4 )\n", {1, 2, 3, 4, 1, 0}},
    };
    for (const Accepted& c : accepted) {
        SCOPED_TRACE(c.lines);
        const auto loaded = loadSegment(std::string(HEAD) + c.lines + TAIL);
        EXPECT_TRUE(loaded.loaded);
        EXPECT_EQ(loaded.lines(), std::vector<std::string>{});
        std::vector<float> values;
        // IN cases read C, variable 2 after A and B; SYMBOL cases read Y, symbol 1 after X.
        if (c.lines[0] == 'I') {
            const ScaledValue& value = *loaded->variable(2).value;
            values = {value.minimum(), value.maximum()};
        } else {
            const SymbolDef& def = loaded->symbolDef(1);
            values = {def.below, def.low, def.high, def.above, def.truth, def.center};
        }
        // Every expected value is exactly representable as a float, so exact equality holds.
        EXPECT_EQ(values, c.values);
    }
    // Words, a ")" before the last value, and a value where the ")" must stand.
    const ErrorCase refused[] = {
        {"IN C (0 X)\n", "IN C (0 X)", 8, "Syntax Error: number expected", false},
        {"IN C (5)\n", "IN C (5)", 6, "Too few values", false},
        {"IN C (0 100\n", "IN C (0 100", 8, "Syntax Error: ) expected", false},
        {"SYMBOL Y (1 2 3)\n", "SYMBOL Y (1 2 3)", 14, "Too few values", false},
        {"SYMBOL Y (0 0 1 Z)\n", "SYMBOL Y (0 0 1 Z)", 16, "Syntax Error: number expected", false},
        {"SYMBOL Y (0 0 1 1 0.5 2.5 3)\n", "SYMBOL Y (0 0 1 1 0.5 2.5 3)", 22, "Syntax Error: ) expected", false},
    };
    // In the last refused case the ") expected" caret lands on 2.5, the last value accepted, not
    // on the extra 3.
    for (const ErrorCase& c : refused) expectError(c);
}

TEST(SegmentErrorTest, AWrongNameAfterEndIsShownButTheSegmentLoads) {
    // The caret sits under the wrong name at column 4, and the load still succeeds.
    const auto loaded = loadSegment(std::string(HEAD) + "END Other\n");
    EXPECT_TRUE(loaded.loaded);
    const std::vector<std::string> expected = {"END Other", "    ^", "    Error segment name: S expected"};
    EXPECT_EQ(loaded.lines(), expected);
}

// Each of these once left the user without a message, or with a wrong one.
TEST(SegmentErrorTest, FailuresAtTheEdgesAreNamedOnce) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // Empty text shows two empty lines before the message. A missing END or ";" at the end of the
    // text is reported on the last line read. An invalid key followed by a word where "(" belongs
    // gives two errors, six lines.
    const Case cases[] = {
        {"", {"", "", "    Error Syntax Error: segment name expected"}},
        {"ABCDEFGHIJKLMNO\nIN A(0,1)\nEND ABCDEFGHIJKLMNO\n",
         {"ABCDEFGHIJKLMNO", "^", "    Error Name too long"}},
        {std::string(HEAD) + "INITIALIZATION\nB = 1 ;\n", {"B = 1 ;", "    ^", "    Error Syntax Error: END expected"}},
        {std::string(HEAD) + "ENABLE = A > 1", {"ENABLE = A > 1", "             ^", "    Error Syntax Error"}},
        {std::string(HEAD) + "SYMBOL Y AND A (0,0,1,1)\nEND S\n",
         {"SYMBOL Y AND A (0,0,1,1)", "         ^", "    Error Invalid Key", "SYMBOL Y AND A (0,0,1,1)",
          "             ^", "    Error Syntax Error: number expected"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto loaded = loadSegment(c.text);
        EXPECT_FALSE(loaded.loaded);
        EXPECT_EQ(loaded.lines(), c.lines);
    }
    const auto refused = loadSegment(std::string(HEAD) + "SYMBOL Y AND A (0,0,1,1)\nEND S\n");
    // findSymbol takes the name with its trailing blank; -1 means there is no such symbol.
    EXPECT_EQ(refused->findSymbol("Y "), -1);  // points that could not be read are not stored
}

TEST(SegmentErrorTest, DataTableWithoutParenthesisEndsTheBlock) {
    // The only error is reported with the caret at column 0 of the DATA_TABLE line.
    const auto loaded = loadSegment(std::string(HEAD) + "DATA_TABLE A B\nBOGUS\nEND S\n");
    EXPECT_FALSE(loaded.loaded);
    const std::vector<std::string> expected = {
        "DATA_TABLE A B", "^", "    Error No valid DATA_NAME = specified for DATA_TABLE ="};
    EXPECT_EQ(loaded.lines(), expected);  // BOGUS is never read
}

TEST(SegmentErrorTest, LimitErrorsAreOneLine) {
    std::string variables = "S\n";
    // There are 21 declarations against a limit of 20. The message is one line with no caret, and
    // the first 20 variables are kept.
    for (int i = 0; i < 21; ++i) variables += "LOCAL V" + std::to_string(i) + "(0,1)\n";
    auto loaded = loadSegment(variables + "END S\n");
    EXPECT_FALSE(loaded.loaded);
    EXPECT_EQ(loaded.lines(), std::vector<std::string>{"Exceeded maximum number of variables 20"});
    EXPECT_EQ(loaded->variableCount(), 20);

    std::string symbols = "S\n";
    // There are 101 symbols; only the first 100 are stored.
    for (int i = 0; i < 101; ++i) symbols += "SYMBOL Y" + std::to_string(i) + " (0,0,1,1)\n";
    loaded = loadSegment(symbols + "END S\n");
    EXPECT_FALSE(loaded.loaded);
    EXPECT_EQ(loaded.lines(), std::vector<std::string>{"Exceeded maximum number of symbols 100"});
    EXPECT_EQ(loaded->symbolCount(), 100);
}

TEST(SegmentErrorTest, AllErrorsOfABlockAreShown) {
    // One bad line follows another: BOGUS, a redeclared A, an IF on the undeclared Q, and an
    // INITIALIZATION that assigns the undeclared Z. Each is reported in turn.
    const auto loaded = loadSegment(
        "S\nIN A(0,10)\nSYMBOL X (0,0,1,1)\nBOGUS\nIN A(0,1)\nIF Q IS X THEN A IS X\nINITIALIZATION\nZ = 1 ;\nEND\n"
        "IN C(0,1)\nEND S\n");
    EXPECT_FALSE(loaded.loaded);
    std::vector<std::string> messages;
    // Each error takes three lines, so the messages sit at indexes 2, 5, 8 and 11.
    for (std::size_t i = 2; i < loaded.lines().size(); i += 3) messages.push_back(loaded.lines()[i]);
    const std::vector<std::string> expected = {
        "    Error Invalid key name", "    Error Redeclare variable name", "    Error Undefined name",
        "    Error Syntax Error"};
    EXPECT_EQ(messages, expected);
    // The two variables are A and C; the second declaration of A was refused.
    EXPECT_EQ(loaded->variableCount(), 2);  // C after the broken section is still declared
}

}  // namespace
}  // namespace tavrel
