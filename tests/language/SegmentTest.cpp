/*
 * Loads segment blocks and checks their parsed parts and the 16-bit output codes of their cycles
 * against values worked out by hand. The PLANT block uses every part of the language;
 * expectPlantCycles drives four cycles on it through presets, ENABLE and RESET, and is reused on
 * copies made with the copy constructor, each compiled with compileRules and marked ready with
 * setReady, to show they run the same after the original is freed. Other tests cover how symbols
 * and anonymous crisp and relative terms are stored, connectives, case, classification notices,
 * shared sets, enabling rules, gain, clamped assignments, the per-output rule limit and the
 * EXACT_EDGES and EXACT_WEIGHTS declarations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/FuzzySet.h"
#include "engine/RuleBase.h"
#include "language/Statements.h"
#include "tests/language/SegmentTestSupport.h"

namespace tavrel {
namespace {

using testing::loadSegment;
using testing::valueOf;

// Every feature of the language in one segment.
const char* const PLANT = R"(PLANT
IN TEMP(0,100)
OUT HEAT(0,10)
INOUT LEVEL(0,100)
LOCAL GAIN(0,10)
IN X(0,10)
OUT Y(0,10)
SYMBOL COLD OF TEMP (0,0,20,60)
SYMBOL HOT (40,80,100,100)
SYMBOL LOW OF HEAT (0,0,2,4,1,1)
SYMBOL HIGH OF HEAT (6,8,10,10,1.0,9)
SYMBOL HALF OF HEAT (0,5,5,10,0.5)
CYCLE_TIME 0.5
IF TEMP IS COLD THEN HEAT IS HIGH
IF TEMP IS HOT THEN HEAT IS LOW
IF TEMP > 90 THEN LEVEL - 10
INITIALIZATION
  GAIN = 2 ;
RESET
  HEAT = 0 ;
PRE_PROCESSING
  IF LEVEL > 50 THEN GAIN = 3 ; ELSE GAIN = 1 ; ENDIF
POST_PROCESSING
  LEVEL = LEVEL + DELTA_TIME * GAIN ;  ! reads the input side, writes the output side
END
PRESET
  TEMP = 10 ;
END
PRESET
  TEMP = 95 ; X = 2.5 ;
END
ENABLE = TEMP < 99 ;
DATA_TABLE (X, Y)
  0 0
  5 10
  10 0 ;
END PLANT
)";

// Output codes of PLANT: HEAT is output 0, LEVEL's output side 1, Y 2.
struct PlantOutputs {
    uint16_t heat, level, y;
};

// Reads the current codes of outputs 0, 1 and 2 in the order of PlantOutputs.
PlantOutputs outputsOf(const Segment& plant) {
    return {plant.output(0)->current(), plant.output(1)->current(), plant.output(2)->current()};
}

// Runs the cycles whose results are worked out by hand below.
void expectPlantCycles(Segment& plant) {
    // Preset 0: TEMP = 10, code 3276. Cycle 1: INITIALIZATION sets GAIN = 2;
    // COLD has full truth at 3276 (core 0..6553), HOT and "> 90" none. X = 0
    // (code 0) lies in the core of the table's set 0.000000 only.
    // PRE: LEVEL (input side 0) > 50 is false, GAIN = 1.
    // HEAT: one rule, weight 500, center of HIGH = encode(9) = 29491.
    // LEVEL: its only rule does not fire, the output side keeps 0.
    // Y: the row X = 0 -> Y = 0 fires alone: center 0.
    // POST: LEVEL out = 0 + 0.5 * 1 = 0.5, code 163 (163.84 truncated).
    plant.runPreset(0);
    // ENABLE holds since TEMP 10 < 99, so the cycle reports true.
    EXPECT_TRUE(plant.runCycle(0.5f));
    PlantOutputs out = outputsOf(plant);
    EXPECT_EQ(out.heat, 29491);
    EXPECT_EQ(out.level, 163);
    EXPECT_EQ(out.y, 0);
    // On 0 to 10 coded over 0 to 32768, 1 is 3276.8, truncated to 3276.
    EXPECT_EQ(plant.local(0)->current(), 3276);  // GAIN = 1

    // Preset 1: TEMP = 95 (code 31129), X = 2.5 (code 8192). Cycle 2:
    // HOT and "> 90" have full truth, COLD none.
    // HEAT: LOW fires alone, center encode(1) = 3276.
    // LEVEL: "- 10" lowers the center from the output's 163 by encode(10) =
    // 3276, clamped at 0, so the output side becomes 0 before POST sets it
    // to 0.5 again (163).
    // Y: set 0.000000 (0,0,0,16384) slope 50000/16384 = 3: 50000 - 8192*3 =
    // 25424, weight 254, center 0; set 5.000000 (0,16384,16384,32768):
    // 8192*3 = 24576, weight 245, center 32768 (Y = 10); the mean is
    // 245*32768 / 499 = 16088 (truncated).
    plant.runPreset(1);
    EXPECT_TRUE(plant.runCycle(0.5f));
    out = outputsOf(plant);
    EXPECT_EQ(out.heat, 3276);
    EXPECT_EQ(out.level, 163);
    EXPECT_EQ(out.y, 16088);

    // LEVEL's input side at 60 (code 19660, read back as 59.99756): PRE makes
    // GAIN 3 (code 9830, read back as 2.99988) and POST writes
    // 59.99756 + 0.5 * 2.99988 = 61.4975, code 20151.7 truncated, to the
    // output side only.
    plant.input(1)->set(plant.input(1)->encode(60.0f));
    EXPECT_TRUE(plant.runCycle(0.5f));
    EXPECT_EQ(plant.output(1)->current(), 20151);
    // POST writes LEVEL's output side only, so its input side keeps the code set above.
    EXPECT_EQ(plant.input(1)->current(), 19660);

    // TEMP 100: ENABLE turns false, RESET runs once and sets HEAT to 0.
    plant.input(0)->set(plant.input(0)->encode(100.0f));
    // TEMP 100 fails TEMP < 99, so the cycle reports false.
    EXPECT_FALSE(plant.runCycle(0.5f));
    EXPECT_EQ(plant.output(0)->current(), 0);
    // Setting HEAT to 5 by hand shows whether a second disabled cycle would run RESET again.
    plant.output(0)->set(5);
    EXPECT_FALSE(plant.runCycle(0.5f));
    EXPECT_EQ(plant.output(0)->current(), 5);  // no second RESET
}

TEST(SegmentTest, FullFeaturedSegmentLoadsAndRunsAsWorkedOut) {
    auto plant = loadSegment(PLANT);
    ASSERT_TRUE(plant.loaded);
    EXPECT_TRUE(plant.lines().empty()) << plant.lines().front();
    EXPECT_EQ(plant->name(), "PLANT");
    EXPECT_FLOAT_EQ(plant->cycleTime(), 0.5f);
    // TEMP, HEAT, LEVEL, GAIN, X and Y; LEVEL counts once as a variable but once on each side.
    EXPECT_EQ(plant->variableCount(), 6);
    EXPECT_EQ(plant->inputCount(), 3);  // TEMP, LEVEL, X
    EXPECT_EQ(plant->outputCount(), 3); // HEAT, LEVEL, Y
    EXPECT_EQ(plant->localCount(), 1);  // GAIN
    // The INOUT variable has separate input and output objects.
    EXPECT_NE(plant->input(1), plant->output(1));
    EXPECT_EQ(plant->presetCount(), 2);
    EXPECT_EQ(plant->ruleCount(), 6);    // three written, three from the table
    EXPECT_EQ(plant->symbolCount(), 12); // five written, "> 90", "- 10", three X and two Y sets
    // With loadSegment's default options both visible counts are 0; with hideDataTableContents off
    // the next test sees all six rules.
    EXPECT_EQ(plant->visibleRuleCount(), 0);
    EXPECT_EQ(plant->visibleSymbolCount(), 0);
    // The table's sets are named by value with six decimals and a trailing space: 7 is X = 0, 11
    // the last of the two Y sets, Y = 10.
    EXPECT_EQ(plant->symbolName(7), "0.000000 ");
    EXPECT_EQ(plant->symbolName(11), "10.000000 ");
    expectPlantCycles(*plant);
}

TEST(SegmentTest, CopyRunsLikeTheOriginalAndOutlivesIt) {
    auto original = loadSegment(PLANT, {.hideDataTableContents = false});
    ASSERT_TRUE(original.loaded);
    EXPECT_EQ(original->visibleRuleCount(), 6);
    testing::CollectingMessageSink sink;
    auto copy = std::make_unique<Segment>(*original, &sink);
    // A copy has its rules compiled and is marked ready before it can run.
    EXPECT_TRUE(copy->compileRules());
    copy->setReady(true);
    EXPECT_EQ(copy->setCount(), original->setCount());
    EXPECT_EQ(copy->presetCount(), 2);
    // Compiling the copy posts nothing to its sink.
    EXPECT_TRUE(sink.lines.empty());

    // A second copy checks the original after the first copy is gone.
    auto second = std::make_unique<Segment>(*original, nullptr);
    second->compileRules();
    second->setReady(true);
    // Both copies run only after the original is freed, the second also after the first.
    original.segment.reset();
    expectPlantCycles(*copy);
    copy.reset();
    expectPlantCycles(*second);
}

TEST(SegmentTest, CopyReadsItsOwnVariablesAndSystemVariables) {
    auto original = loadSegment(
        "S\nLOCAL A(0,100)\nLOCAL T(0,100)\nPRESET\nA = 7 ;\nEND\n"
        "INITIALIZATION\nT = DELTA_TIME * 10 + A ;\nEND\nEND S\n");
    ASSERT_TRUE(original.loaded);
    Segment copy(*original, nullptr);
    copy.setReady(true);
    // The preset writes the copy's A only: the original's A stays 0.
    copy.runPreset(0);
    EXPECT_FLOAT_EQ(valueOf(*original, "A"), 0.0f);
    // DELTA_TIME is set in the copy's own system variables.
    copy.systemVariables()[SystemVariables::DELTA_TIME].value = 2.0f;
    copy.runInitialization();
    // 2 * 10 + 7 = 27.
    EXPECT_NEAR(valueOf(copy, "T"), 27.0f, 0.01f);
    EXPECT_FLOAT_EQ(valueOf(*original, "T"), 0.0f);
}

TEST(SegmentTest, ExampleBlockParsesIntoItsParts) {
    auto mixer = loadSegment(
        "MIXER\nIN TEMP(0,100)\nOUT HEAT(0,10)\nSYMBOL COLD OF TEMP (0,0,10,30)\n"
        "SYMBOL HOT(20,40,100,100)\nSYMBOL LOW OF HEAT(0,0,2,4)\nIF TEMP IS COLD THEN HEAT IS LOW\n"
        "END MIXER\n");
    ASSERT_TRUE(mixer.loaded);
    EXPECT_TRUE(mixer.lines().empty());
    EXPECT_EQ(mixer->variableCount(), 2);
    ASSERT_EQ(mixer->symbolCount(), 3);
    // COLD is tied to TEMP (0), HOT has no OF and so no variable (-1), LOW is tied to HEAT (1).
    EXPECT_EQ(mixer->symbolDef(0).forVariable, 0);
    EXPECT_EQ(mixer->symbolDef(1).forVariable, -1);
    EXPECT_EQ(mixer->symbolDef(2).forVariable, 1);
    EXPECT_EQ(mixer->ruleCount(), 1);
    const RuleRecord& rule = *mixer->ruleRecordAt(0);
    // The symbol slot of input 0 holds COLD's index; a term standing alone gets SINGLE.
    EXPECT_EQ(rule.symbol[0], 0);
    EXPECT_EQ(rule.connective[0], Connective::SINGLE);
    EXPECT_EQ(rule.outputVariable, 1);
    // The consequent is HEAT with symbol 2, LOW.
    EXPECT_EQ(rule.outputSymbol, 2);
    EXPECT_EQ(mixer->variableNameAt(0), "TEMP ");
}

TEST(SegmentTest, SymbolTruthAndCenterAreOptional) {
    auto s = loadSegment(
        "S\nSYMBOL A (1,2,3,4)\nSYMBOL B (1,2,3,4,0.5)\nSYMBOL \"C D\" (1,2,3,4,0.5,2.5)\nEND S\n");
    ASSERT_TRUE(s.loaded);
    // An omitted fifth value gives truth 1, and a center exists only when the sixth is given.
    EXPECT_FLOAT_EQ(s->symbolDef(0).truth, 1.0f);
    EXPECT_FALSE(s->symbolDef(0).hasCenter);
    EXPECT_FLOAT_EQ(s->symbolDef(1).truth, 0.5f);
    EXPECT_FALSE(s->symbolDef(1).hasCenter);
    EXPECT_TRUE(s->symbolDef(2).hasCenter);
    EXPECT_FLOAT_EQ(s->symbolDef(2).center, 2.5f);
    // A quoted name keeps its inner space, plus the trailing one.
    EXPECT_EQ(s->symbolName(2), "C D ");
}

TEST(SegmentTest, CrispAndRelativeTermsMakeAnonymousSymbols) {
    auto s = loadSegment(
        "S\nIN T(0,200)\nOUT H(0,10)\nIF T > 50 THEN H - 2\nIF T < 20 THEN H + 1.5\n"
        "IF T = 100 THEN H - 1\nIF T <> 100 THEN H + 1\nIF T >= 30 THEN H + 1\nEND S\n");
    ASSERT_TRUE(s.loaded);
    struct Expected {
        const char* name;
        float below, low, high, above;
        bool hasCenter;
    };
    // Each rule adds two anonymous symbols, condition then action. "> 50" spans 50 to the maximum
    // 200, "< 20" the minimum 0 to 20, "= 100" has half-width 2, 1 % of the range of 200. "<> 100"
    // is named "< 100 " with its points reversed, and a relative action stores its amount in all
    // four points with a center.
    const Expected expected[] = {
        {"> 50 ", 50, 50, 200, 200, false},   {"- 2 ", -2, -2, -2, -2, true},
        {"< 20 ", 0, 0, 20, 20, false},       {"+ 1.5 ", 1.5f, 1.5f, 1.5f, 1.5f, true},
        {"= 100 ", 98, 100, 100, 102, false}, {"- 1 ", -1, -1, -1, -1, true},
        {"< 100 ", 102, 102, 98, 98, false},  {"+ 1 ", 1, 1, 1, 1, true},
        {"> 30 ", 30, 30, 200, 200, false},   {"+ 1 ", 1, 1, 1, 1, true},
    };
    ASSERT_EQ(s->symbolCount(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const SymbolDef& def = s->symbolDef(i);
        EXPECT_EQ(s->symbolName(i), expected[i].name);
        EXPECT_FLOAT_EQ(def.below, expected[i].below);
        EXPECT_FLOAT_EQ(def.low, expected[i].low);
        EXPECT_FLOAT_EQ(def.high, expected[i].high);
        EXPECT_FLOAT_EQ(def.above, expected[i].above);
        EXPECT_EQ(def.hasCenter, expected[i].hasCenter);
        // No anonymous symbol is tied to a variable.
        EXPECT_EQ(def.forVariable, -1);
    }
    // The rule record keeps the signed amount of the relative action.
    EXPECT_FLOAT_EQ(s->ruleRecordAt(0)->adjustment, -2.0f);
    EXPECT_FLOAT_EQ(s->ruleRecordAt(1)->adjustment, 1.5f);
}

TEST(SegmentTest, NotEqualHasFullTruthAwayFromTheValueOnly) {
    auto s = loadSegment("S\nIN T(0,100)\nOUT H(0,10)\nIF T <> 50 THEN H + 1\nEND S\n");
    ASSERT_TRUE(s.loaded);
    FuzzySet& set = *s->set(0);
    // On 0 to 100 the "=" half-width is 1; the points tested more than 1 from 50 get the full
    // 50000, those within it 0.
    for (float t : {0.0f, 10.0f, 48.0f, 52.5f, 100.0f}) {
        s->input(0)->set(s->input(0)->encode(t));
        EXPECT_EQ(set.membership(), 50000) << t;
    }
    for (float t : {49.5f, 50.0f, 50.5f}) {
        s->input(0)->set(s->input(0)->encode(t));
        EXPECT_EQ(set.membership(), 0) << t;
    }
}

TEST(SegmentTest, TermsRecordTheConnectiveWrittenBeforeThem) {
    auto s = loadSegment(
        "S\nIN A(0,1)\nIN B(0,1)\nIN C(0,1)\nOUT O(0,1)\nSYMBOL X (0,0,1,1)\n"
        "IF A IS X AND B IS X OR C IS X THEN O IS X\nIF C IS X OR A IS X THEN O IS X\nEND S\n");
    ASSERT_TRUE(s.loaded);
    const RuleRecord& first = *s->ruleRecordAt(0);
    // Slots are indexed by input. Each term records the connective written before it and the first
    // term the one after it: A gets AND, B AND, C OR.
    EXPECT_EQ(first.connective[0], Connective::AND);
    EXPECT_EQ(first.connective[1], Connective::AND);
    EXPECT_EQ(first.connective[2], Connective::OR);
    const RuleRecord& second = *s->ruleRecordAt(1);
    // In the second rule C is written first and takes the OR after it, A the OR before it; B is
    // unused and stays NONE.
    EXPECT_EQ(second.connective[0], Connective::OR);
    EXPECT_EQ(second.connective[1], Connective::NONE);
    EXPECT_EQ(second.connective[2], Connective::OR);
    // Every compiled rule has one slot per rule input.
    EXPECT_EQ(s->ruleBase(0)->rule(1)->termCount(), 3);
    EXPECT_EQ(s->ruleBase(0)->rule(1)->connective(1), Connective::NONE);
}

TEST(SegmentTest, NamesAreMatchedWithoutRegardToCase) {
    auto s = loadSegment(
        "Mix\nin temp(0,100)\nout Heat(0,1)\nsymbol cold (0,0,1,2)\nif TEMP is COLD then heat IS cold\n"
        "Initialization\nHEAT = Temp ;\nend\nEND Mix\n");
    ASSERT_TRUE(s.loaded);
    // The segment name keeps its case, while variable names are stored upper case with a trailing
    // space.
    EXPECT_EQ(s->name(), "Mix");
    EXPECT_EQ(s->variableNameAt(0), "TEMP ");
    EXPECT_EQ(s->ruleCount(), 1);
}

TEST(SegmentTest, ClassificationFollowsUseAndPostsNotices) {
    auto s = loadSegment(
        "S\nLOCAL L(0,1)\nLOCAL M(0,1)\nOUT O(0,1)\nOUT P(0,1)\nLOCAL K(0,1)\nSYMBOL X (0,0,1,1)\n"
        "IF L IS X THEN M IS X\nINITIALIZATION\nP = K ;\nEND\nEND S\n");
    ASSERT_TRUE(s.loaded);
    // L is only read by a rule, so IN is assumed; M is only written by one, so OUT; O is declared
    // OUT and never assigned; P is assigned in INITIALIZATION, K only read there, so K stays
    // local.
    const std::vector<std::string> expected = {"Variable L  used as input of rules, IN assumed",
                                               "Variable M  used as output of rules, OUT assumed",
                                               "No assignment to OUT variable O "};
    EXPECT_EQ(s.lines(), expected);
    EXPECT_EQ(s->inputCount(), 1);
    EXPECT_EQ(s->outputCount(), 3);  // M, O, P
    EXPECT_EQ(s->localCount(), 1);   // K
    // The first argument picks inputs (0), outputs (1) or locals (2); an unknown kind or an index
    // past the count gives null.
    EXPECT_EQ(*s->variableName(0, 0), "L ");
    EXPECT_EQ(*s->variableName(2, 0), "K ");
    EXPECT_EQ(s->variableName(3, 0), nullptr);
    EXPECT_EQ(s->variableName(1, 3), nullptr);
}

TEST(SegmentTest, AntecedentSetsAreSharedPerSymbolAndInput) {
    auto s = loadSegment(
        "S\nIN A(0,10)\nIN B(0,100)\nOUT O(0,1)\nSYMBOL X (0,0,5,10)\n"
        "IF A IS X THEN O IS X\nIF A IS X AND B IS X THEN O IS X\nEND S\n");
    ASSERT_TRUE(s.loaded);
    // One set per pair of symbol and input: X on A and X on B are two sets.
    ASSERT_EQ(s->setCount(), 2);
    // 5 of 10 is half of 32768; 5 of 100 is 1638.4, truncated.
    EXPECT_EQ(s->set(0)->high(), 16384);  // 5 on 0..10
    EXPECT_EQ(s->set(1)->high(), 1638);   // 5 on 0..100
    // Both rules' first terms point to the one shared set.
    EXPECT_EQ(s->ruleBase(0)->rule(0)->term(0), s->ruleBase(0)->rule(1)->term(0));
}

TEST(SegmentTest, ASymbolOfAnotherVariableIsFoundByName) {
    auto s = loadSegment(
        "S\nIN A(0,10)\nIN B(0,10)\nOUT O(0,10)\nSYMBOL X OF A (0,0,1,1)\nSYMBOL X OF B (0,0,9,9)\n"
        "SYMBOL Y (0,0,1,1)\nIF B IS X THEN O IS Y\nEND S\n");
    ASSERT_TRUE(s.loaded);
    // B is input 1, and its slot holds the X declared OF B, symbol 1, not the one of A.
    EXPECT_EQ(s->ruleRecordAt(0)->symbol[1], 1);
}

TEST(SegmentTest, DisabledRulesStopUntilEnabledAgain) {
    auto s = loadSegment(
        "S\nIN A(0,10)\nOUT O(0,10)\nSYMBOL ALL (0,0,10,10)\nSYMBOL HI OF O (8,8,8,8,1,8)\n"
        "SYMBOL LO OF O (2,2,2,2,1,2)\nIF A IS ALL THEN O IS HI\nIF A IS ALL THEN O IS LO\nEND S\n");
    ASSERT_TRUE(s.loaded);
    s->runCycle(1.0f);
    // Centers encode(8) = 26214 and encode(2) = 6553, both weights 500:
    // (500 * 26214 + 500 * 6553) / 1000 = 16383 (truncated).
    EXPECT_EQ(s->output(0)->current(), 16383);
    // Rule index 1 is the LO rule; with it off, HI alone sets the output to its center.
    s->setRuleEnabled(1, false);
    EXPECT_FALSE(s->ruleRecordAt(1)->enabled);
    s->runCycle(1.0f);
    EXPECT_EQ(s->output(0)->current(), 26214);
    s->setRuleEnabled(1, true);
    s->runCycle(1.0f);
    EXPECT_EQ(s->output(0)->current(), 16383);
}

// Output -10 to 10 (zero 16384), one rule with center 5.0 (24576), gain 0.5:
// 16384 + (24576 - 16384) * 0.5 = 20480, the value 2.5. A variable may still
// be called GAIN: the word declares a gain only at the top of a block.
TEST(SegmentTest, AGainLineGivesTheOutputItsGainAlsoInCopies) {
    auto s = loadSegment(
        "S\nIN A(0,10)\nOUT O(-10,10)\nLOCAL GAIN(0,10)\nSYMBOL ALL (0,0,10,10)\n"
        "SYMBOL FIVE OF O (5,5,5,5,1,5)\nIF A IS ALL THEN O IS FIVE\ngain o 0.5\n"
        "INITIALIZATION\n  GAIN = 3 ;\nEND\nEND S\n");
    ASSERT_TRUE(s.loaded) << (s.lines().empty() ? "" : s.lines().back());
    // The gain line is matched without regard to case and stored per output.
    EXPECT_FLOAT_EQ(s->declaredGain(0), 0.5f);
    s->runCycle(1.0f);
    EXPECT_EQ(s->output(0)->current(), 20480);
    // The local named GAIN is still assigned normally inside INITIALIZATION.
    EXPECT_NEAR(testing::valueOf(*s, "GAIN"), 3.0f, 0.001f);

    Segment copy(*s, nullptr);
    ASSERT_TRUE(copy.compileRules());
    copy.setReady(true);
    copy.runCycle(1.0f);
    // The copy keeps the declared gain and gives the same 20480.
    EXPECT_EQ(copy.output(0)->current(), 20480);
}

TEST(SegmentTest, EnableFalseFromTheStartRunsInitializationThenResetOnce) {
    auto s = loadSegment(
        "S\nIN GO(0,1)\nLOCAL INITS(0,100)\nLOCAL RESETS(0,100)\nLOCAL RUNS(0,100)\n"
        "ENABLE = GO ;\nINITIALIZATION\nINITS = INITS + 1 ;\nRESET\nRESETS = RESETS + 1 ;\n"
        "POST_PROCESSING\nRUNS = RUNS + 1 ;\nEND\nEND S\n");
    ASSERT_TRUE(s.loaded);
    auto counts = [&] {
        // Adding 0.5 before truncation rounds the decoded counts to whole numbers.
        return std::vector<int>{static_cast<int>(valueOf(*s, "INITS") + 0.5f),
                                static_cast<int>(valueOf(*s, "RESETS") + 0.5f),
                                static_cast<int>(valueOf(*s, "RUNS") + 0.5f)};
    };
    // GO starts at 0, so ENABLE is false: INITIALIZATION and RESET run once each and
    // POST_PROCESSING does not.
    EXPECT_FALSE(s->runCycle(1.0f));
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 0}));
    // A second disabled cycle runs none of the three again.
    EXPECT_FALSE(s->runCycle(1.0f));
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 0}));
    s->input(0)->set(s->input(0)->encode(1.0f));
    EXPECT_TRUE(s->runCycle(1.0f));
    EXPECT_TRUE(s->runCycle(1.0f));
    // Two enabled cycles run POST_PROCESSING twice and INITIALIZATION no more.
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 2}));
}

TEST(SegmentTest, AssignmentsClampToTheRangeAndIfRunsOneBranch) {
    auto s = loadSegment(
        "S\nLOCAL X(0,10)\nLOCAL Y(0,10)\nLOCAL Z(0,10)\nLOCAL W(0,10)\n"
        "PRESET\nX = 12 ;\nEND\nPRESET\nX = - 3 ;\nEND\nPRESET\nX = 1 / 0 ;\nEND\nPRESET\nX = - 1 / 0 ;\nEND\n"
        "INITIALIZATION\nIF X > 5 THEN Y = 1 ; ELSE Y = 2 ; ENDIF\n"
        "IF X THEN IF Y < 1.5 THEN Z = 3 ; ENDIF ELSE W = 4 ; ENDIF\nEND\nEND S\n");
    ASSERT_TRUE(s.loaded) << s.lines().front();
    s->runPreset(0);
    // 12 is held at the maximum 10.
    EXPECT_FLOAT_EQ(valueOf(*s, "X"), 10.0f);
    s->runInitialization();
    // X = 10 > 5 gives Y = 1; X is nonzero, so the inner IF sees Y < 1.5 and sets Z; W is
    // untouched.
    EXPECT_NEAR(valueOf(*s, "Y"), 1.0f, 0.001f);
    EXPECT_NEAR(valueOf(*s, "Z"), 3.0f, 0.001f);
    EXPECT_FLOAT_EQ(valueOf(*s, "W"), 0.0f);
    s->runPreset(1);
    // -3 is held at the minimum 0.
    EXPECT_FLOAT_EQ(valueOf(*s, "X"), 0.0f);
    s->runInitialization();
    // X = 0 counts as false: Y = 2 and the outer ELSE sets W = 4.
    EXPECT_NEAR(valueOf(*s, "Y"), 2.0f, 0.001f);
    EXPECT_NEAR(valueOf(*s, "W"), 4.0f, 0.001f);
    s->runPreset(2);  // division by zero: an infinity, stored as the maximum
    EXPECT_FLOAT_EQ(valueOf(*s, "X"), 10.0f);
    s->runPreset(3);
    // The negative infinity is held at the minimum.
    EXPECT_FLOAT_EQ(valueOf(*s, "X"), 0.0f);
    s->runPreset(4);  // no such preset: nothing happens
    s->runPreset(-1);
}

TEST(SegmentTest, TheHundredthRuleOfAnOutputIsRefused) {
    std::string text = "S\nIN A(0,1)\nOUT O(0,1)\nSYMBOL X (0,0,1,1)\n";
    for (int i = 0; i < 100; ++i) text += "IF A IS X THEN O IS X\n";
    auto s = loadSegment(text + "END S\n");
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(s.lines(), std::vector<std::string>{"Exceeded maximum number of rules per output 99"});
    EXPECT_EQ(s->ruleBase(0)->ruleCount(), 99);
    // The refused hundredth rule keeps its record but has no place in the rule base.
    EXPECT_EQ(s->ruleRecordAt(99)->indexInRuleBase, -1);
    s->setRuleEnabled(99, false);  // harmless
    // Disabling the refused rule has no effect and the cycle still runs.
    EXPECT_TRUE(s->runCycle(1.0f));
}

// EXACT_EDGES gives every set of the segment exact edges, copies included:
// a falling edge over 80 % of the range reaches 0 at its foot, where the
// truncated slope (1) leaves 23786 of 50000.
TEST(SegmentTest, ExactEdgesDeclarationReachesEverySet) {
    const char* const BODY =
        "IN  TEMP (0, 100)\nOUT HEAT (0, 10)\nSYMBOL COLD OF TEMP (0, 0, 0, 80)\n"
        "SYMBOL ON OF HEAT (5, 10, 10, 10)\nIF TEMP IS COLD THEN HEAT IS ON\nEND S\n";
    struct Case {
        const char* declaration;
        EdgeMode mode;
        uint16_t degreeAtFoot;
    };
    // Without the declaration the slope 50000 / 26214 truncates to 1 and leaves 50000 - 26214 =
    // 23786 at the foot 80; the word in lower case and followed by a semicolon is also accepted.
    for (const Case& c : {Case{"", EdgeMode::TRUNCATED, 23786}, Case{"EXACT_EDGES\n", EdgeMode::EXACT, 0},
                          Case{"exact_edges ;\n", EdgeMode::EXACT, 0}}) {
        SCOPED_TRACE(c.declaration);
        auto s = loadSegment(std::string("S\n") + c.declaration + BODY);
        ASSERT_TRUE(s.loaded);
        EXPECT_TRUE(s.lines().empty()) << s.lines().front();
        // The copy compiles its own sets and must carry the edge mode over.
        Segment copy(*s, nullptr);
        ASSERT_TRUE(copy.compileRules());
        for (Segment* segment : {s.segment.get(), &copy}) {
            EXPECT_EQ(segment->edgeMode(), c.mode);
            ASSERT_EQ(segment->setCount(), 1);
            EXPECT_EQ(segment->set(0)->edgeMode(), c.mode);
            EXPECT_EQ(segment->ruleBase(0)->rule(0)->consequent()->edgeMode(), c.mode);
            // 80 is COLD's foot, code 26214 on 0 to 100.
            segment->input(0)->set(segment->input(0)->encode(80.0f));
            EXPECT_EQ(segment->set(0)->membership(), c.degreeAtFoot);
        }
    }
}

// EXACT_WEIGHTS gives every rule base of the segment, and of its copies,
// exact weights; without it they count hundredths.
TEST(SegmentTest, ExactWeightsDeclarationReachesEveryRuleBase) {
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact);
        auto s = loadSegment(std::string("S\n") + (exact ? "EXACT_WEIGHTS ;\n" : "") +
                             "IN A (0, 1)\nOUT X (0, 1)\nOUT Y (0, 1)\nSYMBOL ON (1, 1, 1, 1)\n"
                             "IF A IS ON THEN X IS ON\nIF A IS ON THEN Y IS ON\nEND S\n");
        ASSERT_TRUE(s.loaded);
        Segment copy(*s, nullptr);
        ASSERT_TRUE(copy.compileRules());
        for (const Segment* segment : {s.segment.get(), &copy}) {
            EXPECT_EQ(segment->exactWeights(), exact);
            // EXACT_WEIGHTS leaves the edge mode truncated.
            EXPECT_EQ(segment->edgeMode(), EdgeMode::TRUNCATED);
            // Both outputs' rule bases carry the flag, in the original and in the copy.
            for (int16_t o = 0; o < 2; ++o) EXPECT_EQ(segment->ruleBase(o)->exactWeights(), exact);
        }
    }
}

// The declaration is a word of the top level only: a variable of that name
// reads as before in rules, statements, ENABLE and expressions.
TEST(SegmentTest, AVariableNamedLikeTheDeclarationStaysAVariable) {
    auto s = loadSegment(
        "S\nIN EXACT_EDGES (0, 100)\nLOCAL B (0, 100)\nLOCAL EXACT_WEIGHTS (0, 9)\nOUT Y (0, 10)\n"
        "SYMBOL HIGH OF EXACT_EDGES (0, 100, 100, 100)\nSYMBOL ON OF Y (10, 10, 10, 10)\n"
        "IF EXACT_EDGES IS HIGH THEN Y IS ON\n"
        "INITIALIZATION\n  EXACT_EDGES = 40 ;\n  B = EXACT_EDGES + 1 ;\n"
        "  IF EXACT_EDGES > 30 THEN\n    EXACT_EDGES = EXACT_EDGES + 10 ;\n  ENDIF\n  EXACT_WEIGHTS = 3 ;\nEND\n"
        "ENABLE = EXACT_EDGES > 0 ;\nEND S\n");
    ASSERT_TRUE(s.loaded);
    EXPECT_TRUE(s.lines().empty()) << s.lines().front();
    EXPECT_EQ(s->edgeMode(), EdgeMode::TRUNCATED);
    // EXACT_EDGES = 40, B = 40 + 1 = 41, and since 40 > 30 it becomes 50.
    s->runInitialization();
    EXPECT_NEAR(valueOf(*s, "B"), 41.0f, 0.01f);
    EXPECT_NEAR(valueOf(*s, "EXACT_EDGES"), 50.0f, 0.01f);
    EXPECT_NEAR(valueOf(*s, "EXACT_WEIGHTS"), 3.0f, 0.01f);
    // Assigning the local EXACT_WEIGHTS does not turn exact weights on.
    EXPECT_FALSE(s->exactWeights());
    EXPECT_EQ(s->ruleCount(), 1);
}

}  // namespace
}  // namespace tavrel
