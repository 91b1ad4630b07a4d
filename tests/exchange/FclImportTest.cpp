// Reading FCL: what maps onto a segment, and a clear error with its line for
// everything else.
#include <gtest/gtest.h>

#include <string>

#include "exchange/FclParser.h"
#include "exchange/FclSegmentBuilder.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

constexpr const char* TANK = R"(FUNCTION_BLOCK tank
VAR_INPUT
  LEVEL : REAL;
  FLOW : REAL;
END_VAR
VAR_OUTPUT
  VALVE : REAL;
END_VAR
FUZZIFY LEVEL
  RANGE := (0 .. 10);
  TERM LOW := (0, 1) (4, 1) (6, 0);
  TERM HIGH := TRAPEZOID 4 6 10 10;
END_FUZZIFY
FUZZIFY FLOW
  RANGE := (-1 .. 1);
  TERM OUT := TRIANGLE -1 -0.5 0;
  TERM IN := (0, 0) (0.5, 1);
END_FUZZIFY
DEFUZZIFY VALVE
  RANGE := (0 .. 100);
  TERM SHUT := 0;
  TERM OPEN := 80;
  METHOD : COGS;
  DEFAULT := NC;
END_DEFUZZIFY
RULEBLOCK main
  AND : MIN;
  RULE 1 : IF LEVEL IS LOW AND FLOW IS OUT THEN VALVE IS OPEN;
  RULE 2 : IF LEVEL IS HIGH OR FLOW IS IN THEN VALVE IS SHUT;
END_RULEBLOCK
END_FUNCTION_BLOCK
)";

std::string tankWith(const std::string& from, const std::string& to) {
    std::string text = TANK;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct Outcome {
    bool ok = false;
    int line = 0;
    std::string message;
    std::string segment;
};

Outcome import(const std::string& fcl) {
    Outcome outcome;
    FclParser parser;
    FclFunctionBlock block;
    if (!parser.parse(fcl, block)) {
        outcome.line = parser.errorLine();
        outcome.message = parser.error();
        return outcome;
    }
    FclSegmentBuilder builder;
    outcome.ok = builder.build(block, "tank.fcl", outcome.segment);
    outcome.line = builder.errorLine();
    outcome.message = builder.error();
    return outcome;
}

TEST(FclImportTest, WritesASegmentThatLoads) {
    const Outcome outcome = import(TANK);
    ASSERT_TRUE(outcome.ok) << outcome.line << ": " << outcome.message;
    EXPECT_NE(outcome.segment.find("! Imported by tvrsim from FUNCTION_BLOCK TANK of tank.fcl."), std::string::npos);
    // A first point at full degree holds it down to the range's end; so does a last one.
    EXPECT_NE(outcome.segment.find("SYMBOL LOW OF LEVEL (0, 0, 4, 6)"), std::string::npos) << outcome.segment;
    EXPECT_NE(outcome.segment.find("SYMBOL IN OF FLOW (0, 0.5, 1, 1)"), std::string::npos) << outcome.segment;
    EXPECT_NE(outcome.segment.find("SYMBOL OUT OF FLOW (-1, -0.5, -0.5, 0)"), std::string::npos) << outcome.segment;
    EXPECT_NE(outcome.segment.find("SYMBOL OPEN OF VALVE (80, 80, 80, 80, 1, 80)"), std::string::npos);

    testing::TempDirectory directory;
    testing::LoadedSystem system;
    ASSERT_TRUE(system.load(directory.writeFile("tank.seg", outcome.segment))) << outcome.segment;
    const Segment* segment = system.segment("TANK");
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->inputCount(), 2);
    EXPECT_EQ(segment->outputCount(), 1);
    EXPECT_EQ(segment->ruleCount(), 2);
    EXPECT_TRUE(system.messages().size() == 1) << system.messages().back();  // "Parsing file: ..." alone
}

TEST(FclImportTest, NotOfAShoulderBecomesTheOppositeShoulder) {
    const Outcome outcome = import(tankWith("IF LEVEL IS HIGH OR FLOW IS IN", "IF NOT LEVEL IS LOW OR FLOW IS NOT OUT"));
    EXPECT_FALSE(outcome.ok);  // OUT is a triangle: no trapezoid complement
    EXPECT_EQ(outcome.line, 29);
    EXPECT_NE(outcome.message.find("NOT OUT: its complement is not a trapezoid"), std::string::npos) << outcome.message;

    const Outcome shoulder = import(tankWith("IF LEVEL IS HIGH OR FLOW IS IN", "IF LEVEL IS NOT LOW AND FLOW IS NOT IN"));
    ASSERT_TRUE(shoulder.ok) << shoulder.message;
    EXPECT_NE(shoulder.segment.find("SYMBOL NOT_LOW OF LEVEL (4, 6, 10, 10)"), std::string::npos) << shoulder.segment;
    EXPECT_NE(shoulder.segment.find("SYMBOL NOT_IN OF FLOW (-1, -1, 0, 0.5)"), std::string::npos) << shoulder.segment;
    EXPECT_NE(shoulder.segment.find("IF LEVEL IS NOT_LOW AND FLOW IS NOT_IN THEN VALVE IS SHUT"), std::string::npos);
}

TEST(FclImportTest, TermsComeInVariableOrderWhateverTheWrittenOrder) {
    const Outcome outcome = import(tankWith("IF LEVEL IS LOW AND FLOW IS OUT", "IF FLOW IS OUT AND (LEVEL IS LOW)"));
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_NE(outcome.segment.find("IF LEVEL IS LOW AND FLOW IS OUT THEN VALVE IS OPEN"), std::string::npos);
}

struct BadCase {
    const char* from;
    const char* to;
    int line;
    const char* message;
};

constexpr BadCase BAD_CASES[] = {
    {"END_FUNCTION_BLOCK", "", 32, "END_FUNCTION_BLOCK expected"},
    {"TRAPEZOID 4 6 10 10", "TRAPEZOID 4 6 10", 12, "number expected"},
    {"TERM LOW := (0, 1) (4, 1) (6, 0)", "TERM LOW := ", 11, "membership function expected"},
    {"RANGE := (0 .. 10)", "RANGE := (10 .. 0)", 10, "minimum below its maximum"},
    {"RANGE := (0 .. 100);\n", "", 19, "VALVE has no RANGE"},
    {"FLOW : REAL", "FLOW_RATE_OF_WATER : REAL", 4, "longer than 14 characters"},
    {"AND : MIN;", "OPTIONS : X;", 27, "RULE, AND, OR, ACT or END_RULEBLOCK expected"},
    {"VAR_OUTPUT", "VAR", 6, "VAR_INPUT, VAR_OUTPUT, FUZZIFY"},
    {"TERM SHUT := 0;", "TERM SHUT := \x01\xff;", 21, "unexpected byte 0x01"},
    {"DEFUZZIFY VALVE", "(* DEFUZZIFY VALVE", 19, "comment (* is never closed"},
    {"TRAPEZOID 4 6 10 10", "GAUSS 5 1", 12, "membership shape GAUSS is not supported"},
    {"(0, 1) (4, 1) (6, 0)", "(0, 1) (4, 0.5) (6, 0)", 11, "is not a trapezoid"},
    {"(0, 1) (4, 1) (6, 0)", "(6, 1) (4, 1) (6, 0)", 11, "ascending order"},
    {"(0, 1) (4, 1) (6, 0)", "(0, 0) (6, 0)", 11, "never rises above degree 0"},
    {"TERM OUT := TRIANGLE -1 -0.5 0", "TERM OUT := 0.5", 16, "singleton"},
    {"AND : MIN", "AND : PROD", 27, "AND : PROD is not supported"},
    {"AND : MIN;", "ACCU : MAX;", 27, "adds the weights of all fired rules"},
    {"DEFAULT := NC;", "DEFAULT := NC; ACCU : MAX;", 24, "adds the weights of all fired rules"},
    {"METHOD : COGS", "METHOD : COG", 23, "METHOD COGS expected"},
    {"METHOD : COGS;\n", "", 19, "has no METHOD"},
    {"DEFAULT := NC", "DEFAULT := 0", 24, "DEFAULT := NC expected"},
    {"LEVEL IS LOW AND", "LEVEL IS VERY LOW AND", 28, "hedges are not supported"},
    {"FLOW IS IN THEN", "FLOW IS IN AND LEVEL IS LOW THEN", 29, "AND and OR mixed without parentheses"},
    {"IF LEVEL IS HIGH OR FLOW IS IN", "IF LEVEL IS HIGH OR LEVEL IS LOW", 29, "LEVEL is named twice"},
    {"THEN VALVE IS SHUT", "THEN VALVE IS HALF", 29, "VALVE has no term HALF"},
    {"IF LEVEL IS HIGH", "IF LEVEL IS LOWEST", 29, "LEVEL has no term LOWEST"},
    {"IF LEVEL IS HIGH", "IF VALVE IS OPEN", 29, "output VALVE used in a condition"},
    {"THEN VALVE IS SHUT;", "THEN VALVE IS SHUT WITH 0.5;", 29, "WITH"},
    {"FUZZIFY FLOW", "FUZZIFY WATER", 14, "not declared in VAR_INPUT"},
    {"VALVE : REAL;", "VALVE : REAL; LEVEL : REAL;", 7, "LEVEL is declared twice"},
    {"LEVEL : REAL;", "LEVEL : REAL := 3;", 3, "start value"},
    {"END_FUNCTION_BLOCK", "END_FUNCTION_BLOCK END_FUNCTION_BLOCK", 31, "nothing may follow"},
    {"RANGE := (0 .. 100)", "RANGE := (0 .. 1e99)", 19, "single-precision"},
};

TEST(FclImportTest, BadInputIsAnErrorWithItsLine) {
    for (const BadCase& c : BAD_CASES) {
        const Outcome outcome = import(tankWith(c.from, c.to));
        EXPECT_FALSE(outcome.ok) << c.to;
        EXPECT_EQ(outcome.line, c.line) << c.to << ": " << outcome.message;
        EXPECT_NE(outcome.message.find(c.message), std::string::npos) << c.to << ": " << outcome.message;
    }
}

TEST(FclImportTest, TextThatIsNoFunctionBlockIsAnError) {
    for (const char* text : {"", "garbage", "FUNCTION_BLOCK", "\xef\xbb\xbf", "FUNCTION_BLOCK a END_FUNCTION_BLOCK"}) {
        const Outcome outcome = import(text);
        EXPECT_FALSE(outcome.ok) << text;
        EXPECT_FALSE(outcome.message.empty()) << text;
        EXPECT_GE(outcome.line, 1) << text;
    }
}

}  // namespace
}  // namespace tavrel
