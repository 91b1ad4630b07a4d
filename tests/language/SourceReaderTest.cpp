/*
 * Tests for SourceReader, covering how it cuts lines into tokens at blanks, delimiters and comment
 * characters and how its typed getters convert them. They also cover error reports with their
 * caret line, the end-of-file state, very long or binary input, and nested readers that share a
 * parent's position. Each test opens a fresh numbered file in a temporary directory through the
 * fixture. Printed reports land in a captured file so the text can be compared. scanAll drains a
 * reader with Get_token and records each raw token with the delimiter that ended it.
 */
#include "language/SourceReader.h"

#include "tests/support/CapturedFile.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavrel {
namespace {

using tavrel::testing::CapturedFile;
using tavrel::testing::TempDirectory;

// The keyword list for every fixture reader: two words and an empty end entry. With a count of 0
// the reader counts three entries, as SetKeywordsCountsTheListWithItsEndEntry checks.
const char* const IN_OUT[] = {"IN", "OUT", ""};

// delimiter is 0 when the token ended at a blank, a separator byte or the line end rather than at
// a delimiter character.
struct Token {
    std::string text;
    char delimiter;
    bool operator==(const Token&) const = default;
};

// Lets gtest print tokens in failure messages; a zero delimiter is shown as the character '0'.
std::ostream& operator<<(std::ostream& out, const Token& token) {
    return out << '"' << token.text << "\"/" << (token.delimiter != 0 ? token.delimiter : '0');
}

std::vector<Token> scanAll(SourceReader& reader) {
    std::vector<Token> tokens;
    while (reader.Get_token()) {
        tokens.push_back({std::string(reader.rawToken()), reader.lastDelimiter()});
    }
    return tokens;
}

class SourceReaderTest : public ::testing::Test {
protected:
    // A reader on a fresh file holding the given text, printing into output.
    std::unique_ptr<SourceReader> open(std::string_view contents, bool verbose = false) {
        // The counter gives every open call its own file name, so several readers in one test
        // never overwrite each other's file.
        const std::string name = dir.writeFile("file" + std::to_string(++files) + ".txt", contents);
        return std::make_unique<SourceReader>(name, IN_OUT, 0, verbose, output.file());
    }

    TempDirectory dir;
    CapturedFile output;
    int files = 0;
};

TEST_F(SourceReaderTest, CutsLinesIntoTokensAtBlanksDelimitersAndComments) {
    struct Case {
        std::string contents;
        std::string_view delimiters;
        char comment;
        std::vector<Token> tokens;
    };
    // Traced cases: two commas in a row yield an empty token, and a comment character counts only
    // where a token starts. So "X=5!no" keeps "5!no" while "#c" after a blank is dropped. With
    // comment 0 the '!' is plain text, and empty delimiters leave "A,B" whole. Control, DEL and
    // high bytes, NULs included, split tokens like blanks. A last line without a newline is still
    // read, and an empty file gives no tokens.
    const Case cases[] = {
        {"A,,B\n", ",=;", '!', {{"A", ','}, {"", ','}, {"B", 0}}},
        {",A\n", ",=;", '!', {{"", ','}, {"A", 0}}},
        {"X = 5 ! any words\nNEXT\n", ",=;", '!', {{"X", '='}, {"5", 0}, {"NEXT", 0}}},
        {"X=5!no\n", ",=;", '!', {{"X", '='}, {"5!no", 0}}},
        {"A , B;\n", ",=;", '!', {{"A", ','}, {"B", ';'}}},
        {"! only a comment\n\n   \n\tA\n", ",=;", '!', {{"A", 0}}},
        {"  A   B  \n", ",=;", '!', {{"A", 0}, {"B", 0}}},
        {"F(X)\n", ",;()", '!', {{"F", '('}, {"X", ')'}}},
        {"#c\nA#B #c\n", ",=;", '#', {{"A#B", 0}}},
        {"!A\n", ",=;", 0, {{"!A", 0}}},
        {"A,B\n", "", '!', {{"A,B", 0}}},
        {"A\x7f" "B\x80" "C\xff" "D\x01" "E\r\n", ",=;", '!',
         {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}}},
        {std::string("A\0B,\0\n", 6), ",=;", '!', {{"A", 0}, {"B", ','}}},
        {"A B", ",=;", '!', {{"A", 0}, {"B", 0}}},
        {"", ",=;", '!', {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.contents));
        auto reader = open(c.contents);
        // The arguments fold case, use the case's delimiters and comment character, and keep the
        // reader quiet.
        reader->Configure(false, c.delimiters, c.comment, false);
        EXPECT_EQ(scanAll(*reader), c.tokens);
        // Once Get_token has returned false the reader must report its end.
        EXPECT_TRUE(reader->At_end());
    }
}

TEST_F(SourceReaderTest, StopCharacterKeepsInnerBlanksAndQuotesHideOnlyBlanks) {
    struct Case {
        std::string contents;
        char stopChar;
        std::string text;  // Get_string's result
        std::string next;  // the token after it
    };
    // Cases: blanks inside the text are kept up to the stop character, while the blank before it
    // is dropped. A quoted text keeps its blanks and even the stop character, yet "\"a,b\"" is
    // still cut at the comma, leaving "b\"" for the next token. A quote inside a word ends the
    // text at "ab", and the next token read is "next".
    const Case cases[] = {
        {"Motor speed (0,1)\n", '(', "Motor speed", "0"},
        {"X (0,1)\n", '(', "X", "0"},
        {"\"Two words\" next\n", 0, "Two words", "next"},
        {"\"a(b\" (c\n", '(', "a(b", "c"},
        {"\"a,b\"\n", 0, "a", "b\""},
        {"ab\"cd next\n", 0, "ab", "next"},
        {"MixedCase\nnext\n", '(', "MixedCase", "next"},
        {"plain next\n", 0, "plain", "next"},
        {",next\n", 0, "", "next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.contents));
        auto reader = open(c.contents);
        // Starting from a non-empty value shows that a successful call replaces the text.
        std::string text = "unchanged";
        ASSERT_TRUE(reader->Get_string(text, c.stopChar, true));
        EXPECT_EQ(text, c.text);
        ASSERT_TRUE(reader->Get_token(0, true, 0));
        EXPECT_EQ(reader->rawToken(), c.next);
    }
}

// Get_item fails on "12" because it is no keyword, yet Get_long with false as last argument still
// converts 12. The failed getter leaves the token in place to be converted again.
TEST_F(SourceReaderTest, RescanStartsAgainAtTheTokenStart) {
    auto reader = open("  12 rest\n");
    int16_t index = -1;
    EXPECT_FALSE(reader->Get_item(index));
    int32_t number = 0;
    ASSERT_TRUE(reader->Get_long(number, 0, 0, false));
    EXPECT_EQ(number, 12);
    std::string text;
    ASSERT_TRUE(reader->Get_string(text, 0, true));
    EXPECT_EQ(text, "rest");
}

TEST_F(SourceReaderTest, KeywordLookupUsesTheFoldedTokenAndTheCountedList) {
    const char* const lower[] = {"in", ""};
    struct Case {
        const char* contents;
        bool keepCase;
        KeywordList list;
        int16_t count;
        bool found;
        int16_t index;
    };
    // Cases: without keepCase the token is folded to upper case, so "in" matches IN but not the
    // lower-case list. With keepCase it matches only the lower list. A count of 0 includes the end
    // entry, so an empty token before ',' finds index 2, while a count of 2 stops before it. A
    // count of 1 hides OUT, and 100 is cut back to the list length. Partial words such as "INN"
    // and "I" never match. A miss leaves index at -1 and sets the message.
    const Case cases[] = {
        {"in\n", false, IN_OUT, 0, true, 0},
        {"Out\n", false, IN_OUT, 0, true, 1},
        {"in\n", true, IN_OUT, 0, false, -1},
        {"in\n", false, lower, 0, false, -1},
        {"in\n", true, lower, 0, true, 0},
        {",\n", false, IN_OUT, 0, true, 2},   // the end entry matches an empty token
        {",\n", false, IN_OUT, 2, false, -1},
        {"OUT\n", false, IN_OUT, 1, false, -1},
        {"OUT\n", false, IN_OUT, 100, true, 1},  // a count beyond the list is cut to it
        {"INN\n", false, IN_OUT, 0, false, -1},
        {"I\n", false, IN_OUT, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        auto reader = open(c.contents);
        reader->Configure(c.keepCase, ",=;", '!', false);
        int16_t index = -1;
        EXPECT_EQ(reader->Get_item(index, c.list, c.count), c.found);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(reader->messageText(), c.found ? "" : "    Error Get_item: valid name expected");
    }
}

TEST_F(SourceReaderTest, SetKeywordsCountsTheListWithItsEndEntry) {
    auto reader = open("OUT\n");
    // Three entries counted: IN, OUT and the end entry.
    EXPECT_EQ(reader->keywordCount(), 3);
    const char* const unterminated[] = {"A", "B"};
    reader->Set_keywords(unterminated, 0);
    EXPECT_EQ(reader->keywordCount(), 2);
    // An explicit count of 1 limits lookups to IN, so the OUT waiting in the file is no longer
    // found.
    reader->Set_keywords(IN_OUT, 1);
    EXPECT_EQ(reader->keywordCount(), 1);
    int16_t index = -1;
    EXPECT_FALSE(reader->Get_item(index));
}

TEST_F(SourceReaderTest, WrongDelimiterIsReportedAfterTheTokenWithExactText) {
    auto reader = open("OUT; 7; 2.5, 9\n");
    int16_t index = -1;
    // The keyword index 1 is stored even though ';' was not the wanted delimiter.
    EXPECT_FALSE(reader->Get_item(index, '='));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(reader->messageText(), "    Error Get_item: delimitor =  expected");
    // The caret sits at index 4, one past the ';' that ended "OUT". The marker is as long as the
    // line with its newline, 15 characters.
    EXPECT_EQ(reader->markerLine(), "    ^          ");

    int16_t small = 0;
    EXPECT_FALSE(reader->Get_int(small, ','));
    EXPECT_EQ(small, 7);  // stored before the delimiter check
    // Get_int reports under the Get_long name, and Get_float reports under Get_double below.
    EXPECT_EQ(reader->messageText(), "    Error Get_long: delimitor ,  expected");

    float real = 42.0f;
    EXPECT_FALSE(reader->Get_float(real, ';'));
    EXPECT_EQ(real, 42.0f);  // stored only on success
    EXPECT_EQ(reader->messageText(), "    Error Get_double: delimitor ;  expected");
    // Here "2.5" ends with ',' at index 11, so the caret stands at index 12.
    EXPECT_EQ(reader->markerLine(), "            ^  ");

    // A token running to the end of the line puts the caret outside it.
    int32_t number = 0;
    EXPECT_FALSE(reader->Get_long(number, ';'));
    EXPECT_EQ(number, 9);
    // "9" ends at the line end, so the caret position would be 15, past the 15-character marker,
    // and the marker stays blank.
    EXPECT_EQ(reader->markerLine(), std::string(15, ' '));
}

TEST_F(SourceReaderTest, IntegersFollowCNotationAndSaturateAtTheInt32Range) {
    struct Case {
        const char* token;
        int base;
        int32_t longValue;
        int16_t intValue;
    };
    // Base 0 follows C prefixes, so "0x1F" is 31 and "017" is octal 15, while base 10 reads 17.
    // Trailing letters are ignored and no digits give 0. Get_int keeps the low 16 bits of the
    // saturated 32-bit value: 70000 - 65536 = 4464, 0xFFFF gives -1, INT32_MAX (0x7FFFFFFF) gives
    // -1 and INT32_MIN (0x80000000) gives 0.
    const Case cases[] = {
        {"42", 0, 42, 42},
        {"-12", 0, -12, -12},
        {"0x1F", 0, 31, 31},
        {"017", 0, 15, 15},
        {"017", 10, 17, 17},
        {"12abc", 0, 12, 12},
        {"abc", 0, 0, 0},
        {"", 0, 0, 0},
        {"70000", 0, 70000, 4464},
        {"0xFFFF", 0, 65535, -1},
        {"99999999999", 0, INT32_MAX, -1},
        {"-99999999999999999999999", 0, INT32_MIN, 0},
        {"12", 99, 0, 0},  // an invalid base converts nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        auto reader = open(std::string(c.token) + ";\n");
        int32_t wide = -5;
        int16_t narrow = -5;
        ASSERT_TRUE(reader->Get_long(wide, ';', c.base));
        // With false as last argument the getter converts the token just read again, which is how
        // one token feeds both getters.
        ASSERT_TRUE(reader->Get_int(narrow, ';', c.base, false));
        EXPECT_EQ(wide, c.longValue);
        EXPECT_EQ(narrow, c.intValue);
    }
}

TEST_F(SourceReaderTest, RealsAreDecimalOnlyAndStayFinite) {
    struct Case {
        const char* token;
        double value;
        float floatValue;
    };
    // Only decimal reals are read: "0x10", "inf", "nan" and "." give 0, and "1e" stops at 1.
    // Overflow clamps to DBL_MAX or FLT_MAX. -1e300 fits a double but clamps to -FLT_MAX as a
    // float.
    const Case cases[] = {
        {"1.5", 1.5, 1.5f},
        {"-2e3", -2000.0, -2000.0f},
        {"+.5", 0.5, 0.5f},
        {"5.", 5.0, 5.0f},
        {"1e", 1.0, 1.0f},
        {"2.5E-1x", 0.25, 0.25f},
        {"0.1", 0.1, 0.1f},
        {"abc", 0.0, 0.0f},
        {"0x10", 0.0, 0.0f},
        {"inf", 0.0, 0.0f},
        {"nan", 0.0, 0.0f},
        {".", 0.0, 0.0f},
        {"1e999", DBL_MAX, FLT_MAX},
        {"-1e300", -1e300, -FLT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        auto reader = open(std::string(c.token) + "\n");
        double wide = -7.0;
        float narrow = -7.0f;
        ASSERT_TRUE(reader->Get_double(wide));
        ASSERT_TRUE(reader->Get_float(narrow, 0, false));
        EXPECT_EQ(wide, c.value);
        EXPECT_EQ(narrow, c.floatValue);
    }
}

TEST_F(SourceReaderTest, GettersAtTheEndReturnFalseWithoutReportOrStore) {
    // Verbose is on so that the empty output below proves nothing is printed at the end of input.
    auto reader = open("  ! nothing but a comment\n", true);
    int16_t index = 5;
    int32_t number = 5;
    double real = 5.0;
    std::string text = "kept";
    EXPECT_FALSE(reader->Get_item(index));
    EXPECT_FALSE(reader->Get_long(number));
    EXPECT_FALSE(reader->Get_double(real));
    EXPECT_FALSE(reader->Get_string(text));
    EXPECT_EQ(index, 5);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(real, 5.0);
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(reader->messageText().empty());
    EXPECT_EQ(output.text(), "");
    EXPECT_TRUE(reader->At_end());
}

TEST_F(SourceReaderTest, ErrorLinesShowTheLineACaretAndTheMessage) {
    auto reader = open("ALPHA BETA\n", true);
    ASSERT_TRUE(reader->Get_token());
    ASSERT_TRUE(reader->Get_token());
    // After the second token the caret stands under the 'B' of BETA at index 6. An empty second
    // argument leaves out the ": ... expected" part.
    SourceErrorLines lines = reader->Error_lines("Undefined name", "");
    EXPECT_EQ(lines.line, "ALPHA BETA\n");
    EXPECT_EQ(lines.marker, "      ^    ");
    EXPECT_EQ(lines.message, "    Error Undefined name");

    lines = reader->Error_lines("segment name", "Pump");
    EXPECT_EQ(lines.message, "    Error segment name: Pump expected");

    // Positions of -1 or 11, the latter past the last index 10, leave the whole marker blank.
    reader->Report_error(-1, "x", "");
    EXPECT_EQ(reader->markerLine(), std::string(11, ' '));
    reader->Report_error(11, "x", "");
    EXPECT_EQ(reader->markerLine(), std::string(11, ' '));
    EXPECT_EQ(output.text(), "");  // reports are printed only by the getters
}

TEST_F(SourceReaderTest, VerboseReaderPrintsItsReports) {
    auto reader = open("foo\n", true);
    int16_t index = -1;
    EXPECT_FALSE(reader->Get_item(index));
    const std::string name(reader->fileName());
    // A verbose report prints a header with the file name, then the line, a blank line, the caret
    // marker and the message.
    EXPECT_EQ(output.text(),
              "\n*****Error on file " + name + "\nfoo\n\n^   \n    Error Get_item: valid name expected\n");

    auto quiet = open("foo\n", false);
    EXPECT_FALSE(quiet->Get_item(index));
    // The quiet reader only sets its message text; the shared output still holds just the first
    // reader's report.
    quiet->Print_error(0, "Invalid delimiter", "");
    EXPECT_EQ(quiet->messageText(), "    Error Invalid delimiter");
    EXPECT_EQ(output.text(),
              "\n*****Error on file " + name + "\nfoo\n\n^   \n    Error Get_item: valid name expected\n");
}

TEST_F(SourceReaderTest, FileThatCannotBeOpenedLeavesAReaderWithoutFile) {
    const std::string missing = (dir.path() / "missing.seg").string();
    const std::string directory = dir.path().string();
    // A missing file and a directory both leave a reader that is at its end at once. A verbose
    // reader prints one open error, and a nested reader built on it is empty too.
    for (const std::string& name : {missing, directory}) {
        SCOPED_TRACE(name);
        CapturedFile printed;
        SourceReader reader(name, IN_OUT, 0, true, printed.file());
        EXPECT_TRUE(reader.At_end());
        EXPECT_FALSE(reader.Get_token());
        int16_t index = -1;
        EXPECT_FALSE(reader.Get_item(index));
        EXPECT_EQ(printed.text(), "\nError openning file " + name + "\n");

        SourceReader nested(reader, IN_OUT, 0);
        EXPECT_TRUE(nested.At_end());
        EXPECT_FALSE(nested.Get_token());
    }
    CapturedFile printed;
    SourceReader quiet(missing, IN_OUT, 0, false, printed.file());
    EXPECT_EQ(printed.text(), "");
}

TEST_F(SourceReaderTest, AtEndTurnsTrueOnlyAfterAReadFoundNothing) {
    for (const char* contents : {"IN OUT IN", "IN OUT IN\n", "IN\nOUT\nIN\n\n  \n"}) {
        SCOPED_TRACE(::testing::PrintToString(contents));
        auto reader = open(contents);
        EXPECT_FALSE(reader->At_end());
        std::vector<int16_t> found;
        int16_t index = -1;
        int calls = 0;
        // The call limit keeps a reader that never reaches its end from looping forever.
        while (!reader->At_end() && calls++ < 10) {
            if (reader->Get_item(index)) found.push_back(index);
        }
        EXPECT_EQ(found, (std::vector<int16_t>{0, 1, 0}));
        // Three found keywords plus one last call that finds no line, however the file ends.
        EXPECT_EQ(calls, 4);  // the last call finds no line
    }
}

TEST_F(SourceReaderTest, LongLinesAreReadInPiecesThatKeepTheirLineNumber) {
    auto reader = open(std::string(300, 'A') + "\nB C\n");
    ASSERT_TRUE(reader->Get_token());
    // A 300-character line comes in pieces of 253 and 47 characters. The second piece keeps line
    // number 1 and starts at column 254, counted from 1.
    EXPECT_EQ(reader->rawToken(), std::string(253, 'A'));
    EXPECT_EQ(reader->lineNumber(), 1);
    EXPECT_EQ(reader->tokenColumn(), 1);
    ASSERT_TRUE(reader->Get_token());
    EXPECT_EQ(reader->rawToken(), std::string(47, 'A'));
    EXPECT_EQ(reader->lineNumber(), 1);
    EXPECT_EQ(reader->tokenColumn(), 254);
    ASSERT_TRUE(reader->Get_token());
    ASSERT_TRUE(reader->Get_token());
    EXPECT_EQ(reader->rawToken(), "C");
    EXPECT_EQ(reader->lineNumber(), 2);
    EXPECT_EQ(reader->tokenColumn(), 3);
}

TEST_F(SourceReaderTest, TenThousandCharacterLinesLoseNothing) {
    std::string words;
    for (int i = 0; i < 5000; ++i) words += "X ";
    auto reader = open(words + "\n" + std::string(10000, 'Q'));
    const std::vector<Token> tokens = scanAll(*reader);
    // The 5000 words of the first line come whole, while the 10000-character line arrives as 40
    // tokens that must join back to the full line.
    ASSERT_EQ(tokens.size(), 5000u + 40u);
    std::string joined;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (i < 5000) {
            ASSERT_EQ(tokens[i].text, "X") << i;
        } else {
            joined += tokens[i].text;
        }
    }
    EXPECT_EQ(joined, std::string(10000, 'Q'));
    EXPECT_EQ(reader->lineNumber(), 2);
}

TEST_F(SourceReaderTest, BinaryBytesNeverEndUpInsideUnquotedTokens) {
    std::string bytes;
    for (int round = 0; round < 40; ++round) {
        // Since 37 is odd, each round is a permutation of all 256 byte values, so the file holds
        // every byte 40 times.
        for (int code = 0; code < 256; ++code) bytes.push_back(static_cast<char>((code * 37 + round) & 0xFF));
    }
    auto reader = open(bytes);
    size_t count = 0;
    while (reader->Get_token()) {
        ++count;
        for (const char c : reader->rawToken()) {
            const auto code = static_cast<unsigned char>(c);
            // Unquoted tokens hold only printable characters from 33 to 126.
            ASSERT_TRUE(code > 32 && code < 127) << int(code);
        }
        ASSERT_LE(reader->tokenStart() + reader->tokenLength(), reader->lineLength());
        ASSERT_LE(reader->nextPos(), reader->lineLength());
    }
    EXPECT_GT(count, 0u);

    // Every getter survives the same bytes.
    auto other = open(bytes, true);
    bool more = true;
    for (int step = 0; more; ++step) {
        int16_t index = 0;
        double real = 0;
        std::string text;
        switch (step % 3) {
            // The loop goes on while a getter succeeds or input remains, and so ends only once a
            // getter fails at the end of the file.
            case 0: more = other->Get_item(index, ';') || !other->At_end(); break;
            case 1: more = other->Get_double(real, ',') || !other->At_end(); break;
            default: more = other->Get_string(text, '(') || !other->At_end(); break;
        }
    }
}

TEST_F(SourceReaderTest, NestedReaderHandsItsPositionBackToTheParent) {
    auto parent = open("IN first, second\nthird fourth ; fifth\n");
    // The parent gets ',' and ';' as delimiters and '#' as comment character before any nested
    // reader is built from it.
    parent->Configure(false, ",;", '#', false);
    int16_t index = -1;
    ASSERT_TRUE(parent->Get_item(index));
    {
        const char* const none[] = {""};
        // The nested reader starts where the parent stands and takes the parent's delimiters and
        // comment character.
        SourceReader nested(*parent, none, 0);
        EXPECT_EQ(nested.delimiters(), ",;");
        EXPECT_EQ(nested.commentChar(), '#');
        std::string text;
        ASSERT_TRUE(nested.Get_string(text));
        EXPECT_EQ(text, "first");
        ASSERT_TRUE(nested.Get_string(text));
        {
            SourceReader deeper(nested, none, 0);
            ASSERT_TRUE(deeper.Get_string(text));
            EXPECT_EQ(text, "third");
            // This changes case folding, comment character and verbosity on the deepest reader.
            // The checks below show these three carry back to the outer reader while the
            // delimiters do not.
            deeper.Configure(true, "=", '!', true);
        }
        EXPECT_EQ(nested.delimiters(), ",;");
        EXPECT_EQ(nested.commentChar(), '!');
        EXPECT_FALSE(nested.foldCase());
        EXPECT_TRUE(nested.verbose());
        EXPECT_EQ(nested.lineNumber(), 2);
    }
    // The parent goes on after the third token, keeping its own delimiters,
    // keyword list and last delimiter.
    EXPECT_EQ(parent->delimiters(), ",;");
    EXPECT_EQ(parent->keywordCount(), 3);
    EXPECT_EQ(parent->lastDelimiter(), 0);
    EXPECT_EQ(parent->commentChar(), '!');
    ASSERT_TRUE(parent->Get_token());
    EXPECT_EQ(parent->rawToken(), "fourth");
    // The ';' after the blank still counts as the delimiter of "fourth".
    EXPECT_EQ(parent->lastDelimiter(), ';');
    ASSERT_TRUE(parent->Get_token());
    EXPECT_EQ(parent->rawToken(), "fifth");
    EXPECT_FALSE(parent->Get_token());
}

}  // namespace
}  // namespace tavrel
