// Reading FCL: what maps onto a segment, and a clear error with its line for
// everything else.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exchange/FclParser.h"
#include "exchange/FclSegmentBuilder.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

// TANK is a complete function block that imports cleanly, and every other test starts from it by
// replacing text. The expected error lines count from its first line: LEVEL's TERM LOW is 11,
// FLOW's TERM OUT is 16, DEFUZZIFY VALVE is 19, AND : MIN is 27 and RULE 2 is 29. Adding or
// removing a line here shifts every one of those numbers.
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

// Only the first occurrence of from is replaced. If from is absent, the EXPECT marks the running
// test failed, and the unchanged TANK is returned, so that case then runs on text that imports
// cleanly.
std::string tankWith(const std::string& from, const std::string& to) {
    std::string text = TANK;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Holds the result of whichever stage ran last. After a parse failure, ok stays false and warnings
// and segment stay empty.
struct Outcome {
    bool ok = false;
    int line = 0;  // of the first error
    std::string message;
    // These come from the parser when parsing fails, and otherwise from the builder.
    std::vector<FclNote> errors;
    std::vector<FclNote> warnings;
    std::string segment;

    // An error with this line whose text holds the message.
    bool hasError(int wanted, const std::string& text) const {
        // The line must match exactly, but the text only has to contain the wanted fragment. One
        // matching error among several is enough, so follow-on errors do not fail a case.
        return std::any_of(errors.begin(), errors.end(), [&](const FclNote& e) {
            return e.line == wanted && e.text.find(text) != std::string::npos;
        });
    }
    // One "line: text" entry per error, used only to explain a failed expectation.
    std::string listed() const {
        std::string text;
        for (const FclNote& e : errors) text += std::to_string(e.line) + ": " + e.text + "\n";
        return text;
    }
};

// The two stages run in order. The parser fills an FclFunctionBlock, picking the block named by
// blockName when one is given, and only after a successful parse does the builder turn that block
// into segment text. "tank.fcl" is the file name the builder writes into the segment's header
// comment.
Outcome import(const std::string& fcl, const std::string& blockName = {}) {
    Outcome outcome;
    FclParser parser;
    FclFunctionBlock block;
    // On a parse failure the builder never runs, so the line, message and errors are the parser's
    // own.
    if (!parser.parse(fcl, block, blockName)) {
        outcome.line = parser.errorLine();
        outcome.message = parser.error();
        outcome.errors = parser.errors();
        return outcome;
    }
    FclSegmentBuilder builder;
    outcome.ok = builder.build(block, "tank.fcl", outcome.segment);
    // These are copied even when the build succeeds; the tests read them only after a failure.
    outcome.line = builder.errorLine();
    outcome.message = builder.error();
    outcome.errors = builder.errors();
    outcome.warnings = builder.warnings();
    return outcome;
}

TEST(FclImportTest, WritesASegmentThatLoads) {
    const Outcome outcome = import(TANK);
    ASSERT_TRUE(outcome.ok) << outcome.line << ": " << outcome.message;
    // The header names the block in capitals even though TANK declares it as lowercase tank.
    EXPECT_NE(outcome.segment.find("! Imported by tvrsim from FUNCTION_BLOCK TANK of tank.fcl."), std::string::npos);
    // A first point at full degree holds it down to the range's end; so does a last one.
    EXPECT_NE(outcome.segment.find("SYMBOL LOW OF LEVEL (0, 0, 4, 6)"), std::string::npos) << outcome.segment;
    // IN's points (0, 0) (0.5, 1) end at full degree, so the set holds at 1 up to FLOW's range end
    // of 1, giving (0, 0.5, 1, 1).
    EXPECT_NE(outcome.segment.find("SYMBOL IN OF FLOW (0, 0.5, 1, 1)"), std::string::npos) << outcome.segment;
    // TRIANGLE -1 -0.5 0 becomes a trapezoid whose two top points both sit at the peak, -0.5.
    EXPECT_NE(outcome.segment.find("SYMBOL OUT OF FLOW (-1, -0.5, -0.5, 0)"), std::string::npos) << outcome.segment;
    // The singleton OPEN := 80 becomes a set with all four points at 80, a height of 1 and a
    // center of 80.
    EXPECT_NE(outcome.segment.find("SYMBOL OPEN OF VALVE (80, 80, 80, 80, 1, 80)"), std::string::npos);

    // The segment text is written to a temporary file and loaded, which proves that the builder's
    // output is readable.
    testing::TempDirectory directory;
    testing::LoadedSystem system;
    ASSERT_TRUE(system.load(directory.writeFile("tank.seg", outcome.segment))) << outcome.segment;
    const Segment* segment = system.segment("TANK");
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->inputCount(), 2);
    EXPECT_EQ(segment->outputCount(), 1);
    EXPECT_EQ(segment->ruleCount(), 2);
    // Exactly one message means loading reported nothing beyond its opening line.
    EXPECT_TRUE(system.messages().size() == 1) << system.messages().back();  // "Parsing file: ..." alone
}

TEST(FclImportTest, NotOfAShoulderBecomesTheOppositeShoulder) {
    const Outcome outcome = import(tankWith("IF LEVEL IS HIGH OR FLOW IS IN", "IF NOT LEVEL IS LOW OR FLOW IS NOT OUT"));
    EXPECT_FALSE(outcome.ok);  // OUT is a triangle: no trapezoid complement
    EXPECT_EQ(outcome.line, 29);
    EXPECT_NE(outcome.message.find("NOT OUT: its complement is not a trapezoid"), std::string::npos) << outcome.message;

    // LOW (0, 0, 4, 6) within LEVEL's range 0 .. 10 has the complement (4, 6, 10, 10). IN (0, 0.5,
    // 1, 1) within -1 .. 1 has the complement (-1, -1, 0, 0.5). Each complement becomes a new
    // symbol named with a NOT_ prefix.
    const Outcome shoulder = import(tankWith("IF LEVEL IS HIGH OR FLOW IS IN", "IF LEVEL IS NOT LOW AND FLOW IS NOT IN"));
    ASSERT_TRUE(shoulder.ok) << shoulder.message;
    EXPECT_NE(shoulder.segment.find("SYMBOL NOT_LOW OF LEVEL (4, 6, 10, 10)"), std::string::npos) << shoulder.segment;
    EXPECT_NE(shoulder.segment.find("SYMBOL NOT_IN OF FLOW (-1, -1, 0, 0.5)"), std::string::npos) << shoulder.segment;
    EXPECT_NE(shoulder.segment.find("IF LEVEL IS NOT_LOW AND FLOW IS NOT_IN THEN VALVE IS SHUT"), std::string::npos);
}

TEST(FclImportTest, TermsComeInVariableOrderWhateverTheWrittenOrder) {
    // The written rule names FLOW first and puts LEVEL in parentheses. The segment drops the
    // parentheses and lists LEVEL before FLOW, which is the order of VAR_INPUT.
    const Outcome outcome = import(tankWith("IF LEVEL IS LOW AND FLOW IS OUT", "IF FLOW IS OUT AND (LEVEL IS LOW)"));
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_NE(outcome.segment.find("IF LEVEL IS LOW AND FLOW IS OUT THEN VALVE IS OPEN"), std::string::npos);
}

// from is replaced by to through tankWith, and line counts lines of the replaced text.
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
    {"RANGE := (0 .. 100);\n  TERM SHUT := 0;\n  TERM OPEN := 80;", "TERM SHUT := 0;\n  TERM OPEN := 0;", 19,
     "VALVE has no RANGE, and its terms span none"},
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
    {"AND : MIN;", "ACCU : SUM;", 27, "adds the weights of all fired rules"},
    {"DEFAULT := NC;", "DEFAULT := NC; ACCU : BSUM;", 24, "adds the weights of all fired rules"},
    {"THEN VALVE IS SHUT;", "THEN VALVE IS OPEN; ACCU : MAX;", 29, "both conclude VALVE IS OPEN; a segment adds"},
    {"(0, 1) (4, 1) (6, 0)", "(0, 1.5) (4, 1.5) (6, 0)", 11, "degree 1.5 outside 0 .. 1"},
    {"METHOD : COGS", "METHOD : COG", 23, "METHOD COGS expected"},
    {"METHOD : COGS;\n", "", 19, "has no METHOD"},
    {"DEFAULT := NC", "DEFAULT := 0 | 5", 24, "NC expected"},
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

// Each case imports on its own. Other errors beside the wanted one are allowed.
TEST(FclImportTest, BadInputIsAnErrorWithItsLine) {
    for (const BadCase& c : BAD_CASES) {
        const Outcome outcome = import(tankWith(c.from, c.to));
        EXPECT_FALSE(outcome.ok) << c.to;
        EXPECT_TRUE(outcome.hasError(c.line, c.message)) << c.to << ":\n" << outcome.listed();
    }
}

// Even empty text must give a non-empty message and a line of at least 1.
TEST(FclImportTest, TextThatIsNoFunctionBlockIsAnError) {
    for (const char* text : {"", "garbage", "FUNCTION_BLOCK", "\xef\xbb\xbf", "FUNCTION_BLOCK a END_FUNCTION_BLOCK"}) {
        const Outcome outcome = import(text);
        EXPECT_FALSE(outcome.ok) << text;
        EXPECT_FALSE(outcome.message.empty()) << text;
        EXPECT_GE(outcome.line, 1) << text;
    }
}

// What other tools write: each variant imports, its segment holds the
// fragments and the warnings name their lines.
struct AcceptedCase {
    // The label that SCOPED_TRACE attaches to failures of this case.
    const char* what;
    std::string fcl;
    std::vector<const char*> fragments;  // of the segment text
    // Expected in the order the builder reports them, each as a line and a fragment of its text.
    // The count must match exactly.
    std::vector<std::pair<int, const char*>> warnings;
};

// The search resumes after the inserted text, so a to that contains from is not replaced again.
// The match is case-sensitive, so "tank" changes only the block's lowercase name.
std::string replacedEverywhere(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(FclImportTest, WhatOtherToolsWriteIsRead) {
    const AcceptedCase cases[] = {
        {"byte-order mark and comments", "\xef\xbb\xbf/* first\n*/" + tankWith("END_FUZZIFY", "(* x *) END_FUZZIFY // y"),
         {"EXACT_EDGES", "SYMBOL LOW OF LEVEL (0, 0, 4, 6)"}, {}},
        {"short shape names", tankWith("TRIANGLE -1 -0.5 0", "trian -1 -0.5 0"), {"SYMBOL OUT OF FLOW (-1, -0.5, -0.5, 0)"}, {}},
        {"TRAPE", tankWith("TRAPEZOID 4 6 10 10", "Trape 4 6 10 10"), {"SYMBOL HIGH OF LEVEL (4, 6, 10, 10)"}, {}},
        {"weight 1.0 and no semicolon", tankWith("THEN VALVE IS SHUT;", "THEN VALVE IS SHUT with 1.0"),
         {"IF LEVEL IS HIGH OR FLOW IS IN THEN VALVE IS SHUT"}, {}},
        {"ACCU : MAX, each term concluded once", tankWith("AND : MIN;", "AND : MIN; ACCU : MAX;"), {"VALVE IS SHUT"}, {}},
        {"a rule block without a name", tankWith("RULEBLOCK main", "RULEBLOCK"), {"VALVE IS OPEN"}, {}},
        {"no RANGE", tankWith("RANGE := (0 .. 100);\n", ""), {"OUT VALVE (0, 80)"},
         {{19, "VALVE has no RANGE: taken from its terms as (0 .. 80)"}}},
        {"a singleton beyond the range", tankWith("TERM OPEN := 80;", "TERM OPEN := 120;"),
         {"SYMBOL OPEN OF VALVE (100, 100, 100, 100, 1, 100)"}, {{22, "OPEN of VALVE at 120 lies outside its RANGE: taken as 100"}}},
        {"an input fed by the clock", replacedEverywhere(TANK, "FLOW", "TIME"), {"IN  TIME (-1, 1)"},
         {{4, "input TIME: a system feeds an input of this name from its clock"}}},
        {"a default value", tankWith("DEFAULT := NC", "DEFAULT := -7"), {"INITIALIZATION\nPRE_PROCESSING\n  VALVE = - 7 ;\nEND\n"}, {}},
        {"a start value", tankWith("DEFAULT := NC", "DEFAULT := 7 | NC"), {"INITIALIZATION\n  VALVE = 7 ;\nEND\n"}, {}},
        {"no value", tankWith("DEFAULT := NC", "DEFAULT := nan"), {"END TANK"}, {}},
        {"no DEFAULT", tankWith("DEFAULT := NC;", ""), {"END TANK"}, {{19, "VALVE has no DEFAULT: it keeps its value"}}},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = import(c.fcl);
        // An ASSERT inside the loop ends the whole test, so the cases after a failing one do not
        // run.
        ASSERT_TRUE(outcome.ok) << outcome.listed();
        for (const char* fragment : c.fragments) EXPECT_NE(outcome.segment.find(fragment), std::string::npos) << fragment << "\n" << outcome.segment;
        // An exact count, so an unexpected extra warning fails the case as well.
        ASSERT_EQ(outcome.warnings.size(), c.warnings.size());
        for (std::size_t k = 0; k < c.warnings.size(); ++k) {
            EXPECT_EQ(outcome.warnings[k].line, c.warnings[k].first);
            EXPECT_NE(outcome.warnings[k].text.find(c.warnings[k].second), std::string::npos) << outcome.warnings[k].text;
        }
        // Every accepted variant must also produce a segment that loads.
        testing::LoadedSystem system;
        testing::TempDirectory directory;
        EXPECT_TRUE(system.load(directory.writeFile("tank.seg", outcome.segment))) << outcome.segment;
    }
}

// Errors all over the file are reported in one pass, each with its line.
TEST(FclImportTest, EveryErrorOfTheFileIsReported) {
    // The four bad lines sit in four different sections. The count check below requires that no
    // bad line produces follow-on errors.
    std::string fcl = tankWith("TERM LOW := (0, 1) (4, 1) (6, 0);", "TERM LOW := (0, 1) (4, 1) (6 0);");
    // 18 is the length of "TRIANGLE -1 -0.5 0". The counts below are the lengths of "AND : MIN"
    // (9) and "LEVEL IS HIGH OR" (16).
    fcl = fcl.replace(fcl.find("TRIANGLE -1 -0.5 0"), 18, "GAUSS 0 1");
    fcl = fcl.replace(fcl.find("AND : MIN"), 9, "AND : PROD");
    fcl = fcl.replace(fcl.find("LEVEL IS HIGH OR"), 16, "LEVEL IS VERY HIGH OR");
    const Outcome outcome = import(fcl);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.hasError(11, "',' expected")) << outcome.listed();
    EXPECT_TRUE(outcome.hasError(16, "membership shape GAUSS")) << outcome.listed();
    EXPECT_TRUE(outcome.hasError(27, "AND : PROD is not supported")) << outcome.listed();
    EXPECT_TRUE(outcome.hasError(29, "hedges are not supported")) << outcome.listed();
    EXPECT_EQ(outcome.errors.size(), 4u) << outcome.listed();
}

// A file of several function blocks: the one named, never a guess.
TEST(FclImportTest, OneOfSeveralBlocksIsChosenByName) {
    // The second block is the tank renamed to pond. It starts on the line after TANK's final
    // newline.
    const std::string fcl = std::string(TANK) + "\n" + replacedEverywhere(TANK, "tank", "pond");
    const Outcome unnamed = import(fcl);
    EXPECT_FALSE(unnamed.ok);
    EXPECT_TRUE(unnamed.hasError(1, "holds 2 function blocks (TANK, POND); choose one with --block NAME")) << unnamed.listed();
    // The lowercase name "pond" selects the block whose segment is named POND.
    const Outcome pond = import(fcl, "pond");
    ASSERT_TRUE(pond.ok) << pond.listed();
    EXPECT_NE(pond.segment.find("SEGMENT POND\n"), std::string::npos);
    // The message repeats the asked-for name as written.
    const Outcome missing = import(fcl, "lake");
    EXPECT_TRUE(missing.hasError(1, "no FUNCTION_BLOCK lake (the file holds TANK, POND)")) << missing.listed();
    // An error in the block not chosen does not count.
    const Outcome other = import(tankWith("AND : MIN", "AND : PROD") + replacedEverywhere(TANK, "tank", "pond"), "pond");
    EXPECT_TRUE(other.ok) << other.listed();
}

}  // namespace
}  // namespace tavrel
