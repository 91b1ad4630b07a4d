/*
 * Exercises the expression parser. ExpressionFixture::parse turns a line into an ExprNode tree
 * that is then evaluated, printed and cloned. It records each error or warning as three lines: the
 * source line, a caret under the word, and the message. Leaves read the fixture segment's
 * variables and system variables live. The cases cover precedence, words read as zero, division by
 * zero, where parsing stops, printing, deep copies and trees 100000 levels deep.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "language/CloneRegistry.h"
#include "language/ExprNodes.h"
#include "language/SystemVariables.h"
#include "tests/language/SegmentTestSupport.h"

namespace tavrel {
namespace {

using testing::ExpressionFixture;

// Each test starts with inputs A = 50 and B = 25, both on the range 0..100.
class ExpressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.segment().addVariable("A", VariableKind::IN, 0.0f, 100.0f);
        fixture.segment().addVariable("B", VariableKind::IN, 0.0f, 100.0f);
        fixture.segment().variable(0).value->assign(50.0f);  // code 16384, exactly 50
        fixture.segment().variable(1).value->assign(25.0f);  // code 8192, exactly 25
    }

    // Appends the newline the parser reads up to, and expects no error or warning. front() is only
    // evaluated when the expectation fails, which is when lines exist. A missing tree gives NaN,
    // so the caller's comparison fails too.
    double evaluate(const std::string& text) {
        std::unique_ptr<ExprNode> tree = fixture.parse(text + "\n");
        EXPECT_TRUE(fixture.ok()) << text;
        EXPECT_TRUE(fixture.lines().empty()) << text << ": " << fixture.lines().front();
        return tree != nullptr ? tree->value() : std::nan("");
    }

    ExpressionFixture fixture;
};

TEST_F(ExpressionTest, EvaluatesWithTheLanguagesTwoPrecedenceLevels) {
    struct Case {
        const char* text;
        double expected;
    };
    // Multiplication binds tighter than addition (2 + 3 * 4 is 14), and equal operators group from
    // the left (10 - 4 - 3 is 3). Comparisons and logic give 0 or 1, names ignore case, and 0 / 0
    // gives 0.
    const Case cases[] = {
        {"2 + 3 * 4 ;", 14},           {"2 * 3 + 4 ;", 10},
        {"10 - 4 - 3 ;", 3},           {"2 * 3 - 4 * 5 ;", -14},
        {"1 + 2 > 2 ;", 1},            // 1 + (2 > 2)
        {"( 1 + 2 ) > 2 ;", 1},        {"- 3 + 5 ;", 2},
        {"- ( 3 + 5 ) ;", -8},         {"- A * 2 ;", -100},
        {"+ 4 ;", 4},                  {"3 = 3 ;", 1},
        {"3 <> 3 ;", 0},               {"3 >= 3 ;", 1},
        {"2 <= 1 ;", 0},               {"1 && 2 ;", 1},
        {"0 || 0 ;", 0},               {"1 and 0 ;", 0},
        {"0 or 7 ;", 1},
        // ((A > 40) AND B) < 10, not (A > 40) AND (B < 10)
        {"A > 40 AND B < 10 ;", 1},    {"( A > 40 ) AND ( B < 10 ) ;", 0},
        {"a + b ;", 75},               {"A B ;", 50},  // a second operand is dropped
        {"0 AND ( 1 / 0 ) ;", 0},      {"1 OR ( 1 / 0 ) ;", 1},
        {"0 / 0 ;", 0},                {"1.5e1 / 3 ;", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(evaluate(c.text), c.expected);
    }
}

// Stored files may rely on a stray word reading as 0.0, so it still loads,
// but with a warning under the word.
TEST_F(ExpressionTest, AWordThatIsNeitherNameNorNumberReadsAsZeroWithAWarning) {
    struct Case {
        const char* text;
        double expected;
        int caret;  // -1: no warning
    };
    // A+1 has no blanks, so it is one unknown word read as 0, and 0x10 is not a number either. A
    // leading dot, an exponent, a trailing dot and an attached minus are all accepted, so -2. + A
    // is 48.
    const Case cases[] = {
        {"NOSUCH + 1 ;", 1, 0}, {"A+1 ;", 0, 0},     {"2 * 0x10 ;", 0, 4},
        {"1.5e1 - .5 ;", 14.5, -1}, {"-2. + A ;", 48, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh fixture per case keeps warnings from earlier cases out of lines().
        ExpressionFixture local;
        local.segment().addVariable("A", VariableKind::IN, 0.0f, 100.0f);
        local.segment().variable(0).value->assign(50.0f);
        std::unique_ptr<ExprNode> tree = local.parse(std::string(c.text) + "\n");
        ASSERT_NE(tree, nullptr);
        // A warning, unlike an error, leaves ok() true.
        EXPECT_TRUE(local.ok());
        EXPECT_DOUBLE_EQ(tree->value(), c.expected);
        std::vector<std::string> expected;
        if (c.caret >= 0) {
            expected = {c.text, std::string(static_cast<std::size_t>(c.caret), ' ') + "^",
                        "    Warning Not a name or a number, read as 0"};
        }
        EXPECT_EQ(local.lines(), expected);
    }
}

TEST_F(ExpressionTest, DivisionByZeroGivesAnInfinityOfTheDividendsSign) {
    EXPECT_EQ(evaluate("1 / 0 ;"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(evaluate("- 1 / 0 ;"), -std::numeric_limits<double>::infinity());
}

TEST_F(ExpressionTest, ReadsTheSegmentsOwnSystemVariables) {
    // CLOCK still holds 0 here, so 0.5 * 2 + 0 gives 1.
    fixture.segment().systemVariables()[SystemVariables::DELTA_TIME].value = 0.5f;
    std::unique_ptr<ExprNode> tree = fixture.parse("DELTA_TIME * 2 + clock ;\n");
    ASSERT_NE(tree, nullptr);
    EXPECT_DOUBLE_EQ(tree->value(), 1.0);
    fixture.segment().systemVariables()[SystemVariables::CLOCK].value = 3.0f;
    EXPECT_DOUBLE_EQ(tree->value(), 4.0);  // the leaf reads the live value
    // Names print in upper case, with one blank after each token.
    EXPECT_EQ(tree->printed(), "DELTA_TIME * 2 + CLOCK ");
}

TEST_F(ExpressionTest, EndsAtThenAndMarksReadVariables) {
    // Parsing stops before THEN and leaves rest unread; it marks only B, the one variable the tree
    // reads.
    std::unique_ptr<ExprNode> tree = fixture.parse("B > 5 THEN rest\n");
    ASSERT_NE(tree, nullptr);
    EXPECT_DOUBLE_EQ(tree->value(), 1.0);
    EXPECT_TRUE(fixture.segment().variable(1).referenced);
    EXPECT_FALSE(fixture.segment().variable(0).referenced);
}

TEST_F(ExpressionTest, PrintsWithTheStoredNamesAndBlanks) {
    std::unique_ptr<ExprNode> tree = fixture.parse("( A + 1 ) * 2 ;\n");
    std::unique_ptr<ExprNode> other = fixture.parse("- A / 0.25 >= 1e+07 || 0 ;\n");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(other, nullptr);
    fixture.segment().classifyVariables();  // stores the names with their blank
    EXPECT_EQ(tree->printed(), "( A + 1 ) * 2 ");
    // Unary minus prints attached to its operand.
    EXPECT_EQ(other->printed(), "-A / 0.25 >= 1e+07 || 0 ");
}

TEST_F(ExpressionTest, CloneIsDeepAndRecordsVariableLeaves) {
    std::unique_ptr<ExprNode> tree = fixture.parse("( A + B ) * ( - A ) ;\n");
    ASSERT_NE(tree, nullptr);
    CloneRegistry registry;
    std::unique_ptr<ExprNode> copy = tree->clone(registry);
    // There are three variable leaves: A, B and A again.
    EXPECT_EQ(registry.variableNodes().size(), 3u);
    tree.reset();
    // The original tree is gone, so the copy owns its nodes: (50 + 25) * -50 = -3750.
    EXPECT_DOUBLE_EQ(copy->value(), -3750.0);
    ScaledValue other(0.0f, 10.0f);
    other.assign(10.0f);
    const std::string name = "Z ";
    for (VariableNode* node : registry.variableNodes()) node->bind(&other, &name);
    // All three leaves now read 10: (10 + 10) * -10 = -200.
    EXPECT_DOUBLE_EQ(copy->value(), -200.0);
    EXPECT_EQ(copy->printed(), "( Z + Z ) * ( -Z ) ");
}

struct ErrorCase {
    const char* text;
    int caret;
    const char* message;
};

TEST_F(ExpressionTest, ReportsEachErrorWithItsLineAndCaret) {
    // The caret marks where parsing gave up. When the end comes early, it sits on the last word
    // before the end, such as + at column 2 in "A + ;" or 2 at column 6 in "( 1 + 2 ;". Only " ;",
    // with nothing before it, points at the ";".
    const ErrorCase cases[] = {
        {"( 1 + 2 ;", 6, "Found unmatched left parenthesis"},
        {"( ( 1 ) ;", 6, "Found unmatched left parenthesis"},  // inner group closed by the end
        {"1 + 2 ) ;", 6, "Unmatched right parenthesis"},
        {"* 2 ;", 0, "Syntax Error"},
        {"A * - B ;", 4, "Syntax Error"},  // operator after operator
        {"A + ;", 2, "Syntax Error"},      // no operand before the end
        {"A OF B ;", 2, "Syntax Error"},
        {"A IS B ;", 2, "Syntax Error"},
        {"2 * ( ) ;", 6, "Syntax Error"},
        {"- ;", 0, "Syntax Error"},
        {" ;", 1, "Syntax Error"},  // nothing at all
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        ExpressionFixture local;
        local.segment().addVariable("A", VariableKind::IN, 0.0f, 100.0f);
        local.segment().addVariable("B", VariableKind::IN, 0.0f, 100.0f);
        // Any error gives no tree at all.
        EXPECT_EQ(local.parse(std::string(c.text) + "\n"), nullptr);
        EXPECT_FALSE(local.ok());
        const std::vector<std::string> expected = {c.text, std::string(c.caret, ' ') + "^",
                                                   std::string("    Error ") + c.message};
        EXPECT_EQ(local.lines(), expected);
    }
}

TEST_F(ExpressionTest, EndOfFileInsideAnExpressionIsAnError) {
    // With no ";", the text ends inside the expression, and a single three-line error reports it.
    EXPECT_EQ(fixture.parse("A +\n"), nullptr);
    ASSERT_EQ(fixture.lines().size(), 3u);
    EXPECT_EQ(fixture.lines()[2], "    Error Syntax Error");
}

// Trees far deeper than any call stack holds: parsing, evaluation, printing,
// copying and freeing all keep their place on the heap.
TEST_F(ExpressionTest, HandlesTreesOfAnyDepth) {
    constexpr int LEVELS = 100000;
    // Each tree as written and as printed.
    std::string chain = "0 ";
    std::string parens, parensClosed, negations, negationsPrinted, closing, shortCircuit = "0 ",
                                                                           shortCircuitPrinted = "0 ";
    for (int i = 1; i < LEVELS; ++i) chain += "+ 1 ";
    for (int i = 0; i < LEVELS; ++i) {
        parens += "( ";
        closing += ") ";
        negations += "- ( ";
        negationsPrinted += "-( ";
        shortCircuit += "AND ( 1 / 0 )\n";  // a word is never cut by the end of a 253-character read
        shortCircuitPrinted += "&& ( 1 / 0 ) ";
    }
    parensClosed = parens + "7 " + closing;
    negations += "1 " + closing;
    negationsPrinted += "1 " + closing;
    struct Case {
        const std::string* text;
        double expected;
        const std::string* printed;
    };
    // The chain adds LEVELS - 1 ones, and an even count of negations leaves 1. The AND chain
    // starts at 0, and 0 AND the infinity of 1 / 0 stays 0 at every step.
    const Case cases[] = {
        {&chain, LEVELS - 1.0, &chain},
        {&parensClosed, 7.0, &parensClosed},
        {&negations, 1.0, &negationsPrinted},
        {&shortCircuit, 0.0, &shortCircuitPrinted},
    };
    for (const Case& c : cases) {
        // Only 20 characters are traced, to keep failure output short.
        SCOPED_TRACE(c.text->substr(0, 20));
        ExpressionFixture local;
        std::unique_ptr<ExprNode> tree = local.parse(*c.text + ";\n");
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->value(), c.expected);
        const std::string printed = tree->printed();
        // EXPECT_TRUE with a cut-down message avoids printing both very long strings on failure.
        EXPECT_TRUE(printed == *c.printed) << printed.substr(0, 40) << " ... " << printed.size() << " characters";
        CloneRegistry registry;
        std::unique_ptr<ExprNode> copy = tree->clone(registry);
        // Freeing the original before using the copy shows that the copy shares no nodes with it.
        tree.reset();
        EXPECT_EQ(copy->value(), c.expected);
    }
}

TEST_F(ExpressionTest, ReportsParenthesesLeftOpenAtAnyDepth) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "( ";
    // Even 100000 unclosed groups give only a single error.
    EXPECT_EQ(fixture.parse(deep + "1 ;\n"), nullptr);
    ASSERT_EQ(fixture.lines().size(), 3u);
    EXPECT_EQ(fixture.lines()[2], "    Error Found unmatched left parenthesis");
}

}  // namespace
}  // namespace tavrel
