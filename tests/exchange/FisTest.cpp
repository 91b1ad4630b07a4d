// Fuzzy inference system files in and out: what maps onto a segment, a clear
// error with its line for everything else, and fuzzylite as the peer that
// reads and writes the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/RandomGenerator.h"
#include "exchange/FclSegmentBuilder.h"
#include "exchange/FisParser.h"
#include "exchange/FisWriter.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tests/exchange/PeerComparison.h"

namespace tavrel {
namespace {

using testing::LoadedSystem;
using testing::testFile;

// TANK is a sugeno system that imports cleanly; the error lines the tests expect count from its
// [System] line. A rule reads input terms, then the output term, weight and connection. For
// example, "1 1, 2 (1) : 1" is LEVEL LOW AND FLOW OUT THEN VALVE OPEN. In "0 -2, 2 (1) : 1", the 0
// leaves LEVEL unused and -2 means NOT IN.
constexpr const char* TANK = R"([System]
Name='tank'
Type='sugeno'
Version=2.0
NumInputs=2
NumOutputs=1
NumRules=3
AndMethod='min'
OrMethod='max'
ImpMethod='prod'
AggMethod='sum'
DefuzzMethod='wtaver'

[Input1]
Name='level'
Range=[0 10]
NumMFs=2
MF1='low':'trapmf',[0 0 4 6]
MF2='high':'trimf',[4 10 10]

[Input2]
Name='flow'
Range=[-1 1]
NumMFs=2
MF1='out':'trapmf',[-1 -1 -0.5 0]
MF2='in':'trapmf',[0 0.5 1 1]

[Output1]
Name='valve'
Range=[0 100]
NumMFs=2
MF1='shut':'constant',[0]
MF2='open':'constant',[80]

[Rules]
1 1, 2 (1) : 1
2 2, 1 (1) : 2
0 -2, 2 (1) : 1
)";

constexpr const char* MAMDANI_SYSTEM = R"([System]
Name='tank'
Type='mamdani'
NumInputs=2
NumOutputs=1
NumRules=3
AndMethod='min'
OrMethod='max'
ImpMethod='prod'
AggMethod='sum'
DefuzzMethod='centroid'
)";

// Replaces only the first occurrence. If from is missing, the running test is marked failed and
// the text comes back unchanged.
std::string with(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string tankWith(const std::string& from, const std::string& to) { return with(TANK, from, to); }

// The tank as a mamdani system: its [System] replaced, outputs of one area.
std::string mamdaniTank(const std::string& outputs) {
    std::string text = TANK;
    // Everything before the blank line ahead of [Input1] is replaced by MAMDANI_SYSTEM without its
    // trailing newline, so the blank separator line is kept.
    text.replace(0, text.find("\n\n[Input1]"), std::string(MAMDANI_SYSTEM).substr(0, std::string(MAMDANI_SYSTEM).size() - 1));
    const std::size_t start = text.find("MF1='shut'");
    // The span from MF1='shut' up to the blank line before [Rules] is replaced. Because NumMFs=2
    // stays, outputs must hold exactly two MF lines.
    text.replace(start, text.find("\n\n[Rules]") - start, outputs);
    return text;
}

// The line and message are not kept; tests look only through errors, taken from whichever stage
// ran last.
struct Outcome {
    bool ok = false;
    std::vector<FclNote> errors;
    std::string segment;

    bool hasError(int line, const std::string& text) const {
        return std::any_of(errors.begin(), errors.end(), [&](const FclNote& e) {
            return e.line == line && e.text.find(text) != std::string::npos;
        });
    }
    std::string listed() const {
        std::string text;
        for (const FclNote& e : errors) text += std::to_string(e.line) + ": " + e.text + "\n";
        return text;
    }
};

// FisParser fills the same FclFunctionBlock that the FCL path uses, and the same FclSegmentBuilder
// then builds it. A block that parses therefore passes the same builder checks. No block name can
// be chosen.
Outcome import(const std::string& fis) {
    Outcome outcome;
    FisParser parser;
    FclFunctionBlock block;
    if (!parser.parse(fis, block)) {
        outcome.errors = parser.errors();
        return outcome;
    }
    FclSegmentBuilder builder;
    outcome.ok = builder.build(block, "tank.fis", outcome.segment);
    outcome.errors = builder.errors();
    return outcome;
}

// Both terms have an area of 5. The triangle 20 28 30 has a base of 10 and a height of 1. The
// trapezoid 60 63 65 68 has (8 + 2) / 2 = 5. The "mamdani areas" case shows that a trapezoid of
// area 7.5 beside them is refused.
const char* const ONE_AREA = "MF1='shut':'trimf',[20 28 30]\nMF2='open':'trapmf',[60 63 65 68]";

TEST(FisImportTest, WritesASegmentThatLoads) {
    const Outcome outcome = import(TANK);
    ASSERT_TRUE(outcome.ok) << outcome.listed();
    // trimf 4 10 10 peaks at the range end, so it becomes the shoulder (4, 10, 10, 10). 50 is the
    // middle of VALVE's range 0 .. 100.
    for (const char* line : {"SYMBOL LOW OF LEVEL (0, 0, 4, 6)", "SYMBOL HIGH OF LEVEL (4, 10, 10, 10)",
                             "SYMBOL OPEN OF VALVE (80, 80, 80, 80, 1, 80)", "SYMBOL NOT_IN OF FLOW (-1, -1, 0, 0.5)",
                             "IF LEVEL IS LOW AND FLOW IS OUT THEN VALVE IS OPEN",
                             "IF LEVEL IS HIGH OR FLOW IS IN THEN VALVE IS SHUT", "IF FLOW IS NOT_IN THEN VALVE IS OPEN",
                             // where no rule fires, the middle of the range, as the format evaluates
                             "PRE_PROCESSING\n  VALVE = 50 ;"}) {
        EXPECT_NE(outcome.segment.find(line), std::string::npos) << line << "\n" << outcome.segment;
    }
    testing::TempDirectory directory;
    LoadedSystem system;
    ASSERT_TRUE(system.load(directory.writeFile("tank.seg", outcome.segment))) << outcome.segment;
    // The segment takes its name, in capitals, from Name='tank'.
    const Segment* segment = system.segment("TANK");
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->ruleCount(), 3);
}

// A mamdani output term acts through its centroid: 26 for trimf 20 28 30
// (the engine's own center of that triangle lies elsewhere).
TEST(FisImportTest, MamdaniOutputTermsActThroughTheirCentroids) {
    const Outcome outcome = import(mamdaniTank(ONE_AREA));
    ASSERT_TRUE(outcome.ok) << outcome.listed();
    // For the triangle, (20 + 28 + 30) / 3 = 26, and its top collapses to the peak 28. The
    // trapezoid 60 63 65 68 has edges 3 wide on both sides, so its centroid is the middle of its
    // top, 64.
    EXPECT_NE(outcome.segment.find("SYMBOL SHUT OF VALVE (20, 28, 28, 30, 1, 26)"), std::string::npos) << outcome.segment;
    EXPECT_NE(outcome.segment.find("SYMBOL OPEN OF VALVE (60, 63, 65, 68, 1, 64)"), std::string::npos) << outcome.segment;
    // A triangle that ends in a step at its peak: (20 + 30 + 30) / 3.
    const Outcome step = import(mamdaniTank("MF1='shut':'trimf',[20 30 30]\nMF2='open':'trimf',[60 65 70]"));
    ASSERT_TRUE(step.ok) << step.listed();
    // 80 / 3 has more digits than are written here, so only the leading digits are matched.
    EXPECT_NE(step.segment.find("SYMBOL SHUT OF VALVE (20, 30, 30, 30, 1, 26.66666"), std::string::npos) << step.segment;
}

// Holds a whole file text rather than a replacement, plus a label for failure output.
struct BadCase {
    const char* what;
    std::string fis;
    int line;
    const char* message;
};

TEST(FisImportTest, RefusesWhatASegmentDoesNotComputeWithLineAndReason) {
    const std::string mamdani = mamdaniTank(ONE_AREA);
    const BadCase cases[] = {
        {"type", tankWith("Type='sugeno'", "Type='tsk'"), 3, "Type tsk is not supported"},
        {"and", tankWith("AndMethod='min'", "AndMethod='prod'"), 8, "AndMethod prod is not supported (min only)"},
        {"or", tankWith("OrMethod='max'", "OrMethod='probor'"), 9, "OrMethod probor is not supported (max only)"},
        {"weighted sum", tankWith("DefuzzMethod='wtaver'", "DefuzzMethod='wtsum'"), 12, "wtaver only"},
        {"aggregation", tankWith("AggMethod='sum'", "AggMethod='probor'"), 11, "AggMethod probor is not supported"},
        {"no defuzzification", tankWith("DefuzzMethod='wtaver'\n", ""), 1, "[System] has no DefuzzMethod"},
        {"shape", tankWith("'trimf',[4 10 10]", "'gaussmf',[2 10]"), 19, "membership function gaussmf is not supported"},
        {"parameters", tankWith("'trimf',[4 10 10]", "'trimf',[4 8 10 10]"), 19, "trimf takes 3 parameters"},
        {"order", tankWith("'trimf',[4 10 10]", "'trimf',[10 4 10]"), 19, "points must be in ascending order"},
        {"constant input", tankWith("'trimf',[4 10 10]", "'constant',[5]"), 19, "constant is not supported"},
        {"first-order output", tankWith("'constant',[80]", "'linear',[1 2 3]"), 33, "membership function linear"},
        {"MF order", tankWith("MF2='open'", "MF3='open'"), 33, "MF3 out of order"},
        {"range", tankWith("Range=[0 10]", "Range=[10 0]"), 16, "minimum below its maximum"},
        {"name", tankWith("Name='tank'", "Name='my tank'"), 2, "system name 'my tank'"},
        {"term count", tankWith("NumMFs=2\nMF1='shut'", "NumMFs=3\nMF1='shut'"), 28, "holds 2 membership functions, not 3"},
        {"rule count", tankWith("NumRules=3", "NumRules=4"), 7, "the file holds 3 rules, not 4"},
        {"weight", tankWith("1 1, 2 (1) : 1", "1 1, 2 (0.5) : 1"), 36, "rule weight 0.5 is not supported (1 only)"},
        {"connection", tankWith("2 2, 1 (1) : 2", "2 2, 1 (1) : 3"), 37, "connection must be 1 (and) or 2 (or)"},
        {"term number", tankWith("2 2, 1 (1) : 2", "3 2, 1 (1) : 2"), 37, "LEVEL has no term 3"},
        {"rule shape", tankWith("2 2, 1 (1) : 2", "2 2 1 : 2"), 37, "a rule must read"},
        {"NOT of a triangle", with(tankWith("0 -2, 2 (1) : 1", "-2 0, 2 (1) : 1"), "[4 10 10]", "[4 7 10]"), 38, "NOT HIGH: its complement is not a trapezoid"},
        {"NOT concluded", tankWith("0 -2, 2 (1) : 1", "0 2, -2 (1) : 1"), 38, "NOT in a conclusion"},
        {"no condition", tankWith("0 -2, 2 (1) : 1", "0 0, 2 (1) : 1"), 38, "the rule has no condition"},
        {"maximum of one term twice", with(tankWith("AggMethod='sum'", "AggMethod='max'"), "NumRules=3", "NumRules=4") + "2 0, 1 (1) : 1\n", 39,
         "takes the larger of rules 2 and 4"},
        {"section", tankWith("[Rules]", "[Rulez]"), 35, "unexpected section [Rulez]"},
        {"setting", tankWith("Version=2.0", "Versions=2.0"), 4, "unknown setting Versions"},
        {"mamdani clipping", with(mamdani, "ImpMethod='prod'", "ImpMethod='min'"), 9,
         "the centroid of clipped shapes is not the weighted mean of their centers (prod only)"},
        {"mamdani maximum", with(mamdani, "AggMethod='sum'", "AggMethod='max'"), 10,
         "sum only"},
        {"mamdani areas", mamdaniTank("MF1='shut':'trimf',[20 28 30]\nMF2='open':'trapmf',[60 63 68 70]"), 32,
         "OPEN of VALVE has an area of 7.5 and SHUT one of 5"},
        {"mamdani beyond the range", mamdaniTank("MF1='shut':'trimf',[-5 0 5]\nMF2='open':'trimf',[60 65 70]"), 31,
         "SHUT of VALVE reaches beyond Range"},
        {"mamdani constant", mamdaniTank("MF1='shut':'constant',[0]\nMF2='open':'constant',[80]"), 31,
         "constant is not supported for mamdani outputs"},
        {"mamdani weighted average", with(mamdani, "'centroid'", "'wtaver'"), 11,
         "DefuzzMethod wtaver is not supported"},
    };
    // Each case imports on its own. Other errors beside the wanted one are allowed.
    for (const BadCase& c : cases) {
        const Outcome outcome = import(c.fis);
        EXPECT_FALSE(outcome.ok) << c.what;
        EXPECT_TRUE(outcome.hasError(c.line, c.message)) << c.what << ": wanted " << c.line << ": " << c.message
                                                         << "\ngot\n" << outcome.listed();
    }
}

// One pass names every error of the file.
TEST(FisImportTest, ReportsEveryErrorOfTheFile) {
    std::string fis = tankWith("AndMethod='min'", "AndMethod='prod'");
    fis.replace(fis.find("(1) : 2"), 7, "(2) : 2");
    const Outcome outcome = import(fis);
    EXPECT_TRUE(outcome.hasError(8, "AndMethod prod")) << outcome.listed();
    // Only the presence of both errors is checked, not their count.
    EXPECT_TRUE(outcome.hasError(37, "rule weight 2")) << outcome.listed();
}

// The shared import helper, given the FIS parser in place of the FCL one.
Segment* importFis(const std::string& fis, LoadedSystem& system, const std::string& name) {
    return testing::importInto<FisParser>(fis, "peer.fis", system, name);
}

std::unique_ptr<fl::Engine> fuzzyliteFromFis(const std::string& fis) {
    // Each rule block's rules are loaded against the engine before the engine is returned.
    std::unique_ptr<fl::Engine> engine(fl::FisImporter().fromString(fis));
    for (fl::RuleBlock* block : engine->ruleBlocks()) block->loadRules(engine.get());
    return engine;
}

// A sugeno system built in fuzzylite and written by its own exporter.
std::unique_ptr<fl::Engine> fuzzyliteSugeno() {
    // Edges of uneven widths, UnboundedSum aggregation, product implication, a nan default and an
    // output constant of 0.5.
    auto engine = std::make_unique<fl::Engine>("PEER");
    auto* level = new fl::InputVariable("LEVEL", 0.0, 8.0);
    level->addTerm(new fl::Trapezoid("EMPTY", 0.0, 0.0, 1.0, 2.3));
    level->addTerm(new fl::Triangle("HALF", 1.0, 4.1, 6.7));
    level->addTerm(new fl::Trapezoid("FULL", 5.5, 7.1, 8.0, 8.0));
    engine->addInputVariable(level);
    auto* flow = new fl::InputVariable("FLOW", -2.0, 2.0);
    flow->addTerm(new fl::Trapezoid("OUT", -2.0, -2.0, -0.7, 0.1));
    flow->addTerm(new fl::Trapezoid("IN", -0.1, 0.9, 2.0, 2.0));
    engine->addInputVariable(flow);
    auto* valve = new fl::OutputVariable("VALVE", -10.0, 10.0);
    valve->setAggregation(new fl::UnboundedSum);
    valve->setDefuzzifier(new fl::WeightedAverage);
    valve->setDefaultValue(fl::nan);
    valve->addTerm(new fl::Constant("CLOSE", -8.0));
    valve->addTerm(new fl::Constant("KEEP", 0.5));
    valve->addTerm(new fl::Constant("OPEN", 6.5));
    engine->addOutputVariable(valve);
    auto* rules = new fl::RuleBlock("");
    rules->setConjunction(new fl::Minimum);
    rules->setDisjunction(new fl::Maximum);
    rules->setImplication(new fl::AlgebraicProduct);
    for (const char* text : {"if LEVEL is EMPTY or FLOW is OUT then VALVE is OPEN", "if LEVEL is HALF then VALVE is KEEP",
                             "if LEVEL is FULL and FLOW is IN then VALVE is CLOSE",
                             "if LEVEL is HALF and FLOW is OUT then VALVE is OPEN"}) {
        rules->addRule(fl::Rule::parse(text, engine.get()));
    }
    engine->addRuleBlock(rules);
    return engine;
}

// Files read here and by fuzzylite's own reader compute the same outputs
// wherever some rule fires with a degree of at least 0.0025.
TEST(FisPeerTest, FilesComputeAsFuzzyliteReadsThem) {
    struct Case {
        const char* what;
        std::string fis;
        const char* segment;
    };
    // The second case gets its text from fuzzylite's own FIS exporter, so both directions of
    // reading are covered.
    const Case cases[] = {
        {"a mamdani tipper (tipper.fis)", testFile("tipper.fis"), "TIPPER"},
        {"a sugeno tank", TANK, "TANK"},
        {"a sugeno system fuzzylite writes", fl::FisExporter().toString(fuzzyliteSugeno().get()), "PEER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedSystem system;
        Segment* segment = importFis(c.fis, system, c.segment);
        ASSERT_NE(segment, nullptr);
        std::unique_ptr<fl::Engine> peer = fuzzyliteFromFis(c.fis);
        testing::expectPeersAgree(std::string("importing ") + c.what, *segment, *peer, 4321, true);
    }
}

// Exact edges, sets of full height, a foot below the range, a step inside
// it, a given center, rules with AND, with OR and of one term.
constexpr const char* PLANT = R"(SEGMENT PLANT
EXACT_EDGES
EXACT_WEIGHTS
IN  A (0, 10)
IN  B (-4, 4)
OUT X (-1, 1)
OUT Y (0, 50)
SYMBOL LOW OF A (-5, 0, 2, 4.5)
SYMBOL MID OF A (2, 4.5, 6, 8.25)
SYMBOL HIGH OF A (6, 8.25, 10, 10)
SYMBOL NEG OF B (-4, -4, -1, 0)
SYMBOL POS OF B (-1, 0, 4, 4)
SYMBOL EDGE OF B (2, 2, 4, 4)
SYMBOL SMALL OF X (-1, -1, -0.5, 0)
SYMBOL BIG OF X (0, 0.5, 1, 1)
SYMBOL LO OF Y (0, 5, 10, 15, 1, 8)
SYMBOL HI OF Y (30, 40, 40, 50)
IF A IS LOW AND B IS NEG THEN X IS SMALL
IF A IS HIGH OR B IS POS THEN X IS BIG
IF A IS MID THEN Y IS LO
IF B IS EDGE THEN Y IS HI
IF A IS LOW AND B IS POS THEN Y IS HI
END PLANT
)";

// A write failure is recorded against the running test, but whatever text was produced is still
// returned.
std::string writeFis(Segment& segment) {
    FisWriter writer(segment);
    std::string text;
    EXPECT_TRUE(writer.write(text)) << writer.error();
    return text;
}

TEST(FisExportTest, FuzzyliteReadsWhatTheSegmentComputes) {
    LoadedSystem system;
    Segment* segment = system.load({nullptr, "PLANT", PLANT});
    ASSERT_NE(segment, nullptr);
    const std::string fis = writeFis(*segment);
    std::unique_ptr<fl::Engine> peer = fuzzyliteFromFis(fis);
    SCOPED_TRACE(fis);
    testing::expectPeersAgree("exporting PLANT", *segment, *peer, 99, true);
}

// Export, import: the same outputs code for code wherever a rule fires; a
// second export gives the same system.
TEST(FisRoundTripTest, ExportImportComputesTheSameAndExportsTheSameText) {
    LoadedSystem original;
    Segment* exported = original.load({nullptr, "PLANT", PLANT});
    ASSERT_NE(exported, nullptr);
    const std::string first = writeFis(*exported);
    LoadedSystem imported;
    Segment* segment = importFis(first, imported, "PLANT");
    ASSERT_NE(segment, nullptr);
    // A fixed seed makes the sequence of input codes the same on every run.
    RandomGenerator random(5);
    std::vector<uint16_t> codes(exported->inputCount());
    int compared = 0;
    for (int cycle = 0; cycle < testing::CYCLES; ++cycle) {
        // Each input gets a random 16-bit code over its whole code range.
        for (uint16_t& code : codes) code = static_cast<uint16_t>(random.next());
        testing::inferWithCodes(*exported, codes);
        testing::inferWithCodes(*segment, codes);
        for (int16_t o = 0; o < exported->outputCount(); ++o) {
            // Only outputs where some rule of the original fires are compared.
            if (!testing::someRuleFires(*exported, o)) continue;
            ++compared;
            // The two outputs may differ by at most 1 code.
            ASSERT_NEAR(exported->output(o)->current(), segment->output(o)->current(), 1) << "output " << o << " cycle " << cycle;
        }
    }
    // Over PLANT's two outputs, this needs on average at least one comparison per cycle.
    EXPECT_GE(compared, testing::CYCLES);
    const std::string second = writeFis(*segment);
    // Only the text from [System] on is compared, leaving out the comment block in front of it.
    const auto body = [](const std::string& text) { return text.substr(text.find("[System]")); };
    EXPECT_EQ(body(first), body(second));
}

// A rule of the format joins its terms one way: a rule that mixes AND and
// OR is left out and named; so are the parts FCL cannot say either.
TEST(FisExportTest, RulesMixingAndAndOrAreLeftOutAndNamed) {
    LoadedSystem system;
    // Rule 1 exports. Rule 2 mixes OR and AND, and rule 3 changes Y relatively; both are left out.
    Segment* segment = system.load({nullptr, "MIXED", R"(SEGMENT MIXED
IN  A (0, 10)
IN  B (0, 10)
IN  C (0, 10)
OUT Y (0, 100)
SYMBOL LOW OF A (0, 0, 4, 6)
SYMBOL LOW OF B (0, 0, 4, 6)
SYMBOL LOW OF C (0, 0, 4, 6)
SYMBOL MID OF Y (40, 50, 50, 60)
SYMBOL TOP OF Y (90, 100, 100, 100)
IF A IS LOW THEN Y IS MID
IF A IS LOW OR B IS LOW AND C IS LOW THEN Y IS TOP
IF B IS LOW THEN Y + 1
END MIXED
)"});
    ASSERT_NE(segment, nullptr);
    FisWriter writer(*segment);
    std::string text;
    ASSERT_TRUE(writer.write(text)) << writer.error();
    EXPECT_NE(text.find("%   rule 2: AND and OR in one rule\n"), std::string::npos) << text;
    EXPECT_NE(text.find("%   rule 3: relative THEN"), std::string::npos) << text;
    EXPECT_NE(text.find("NumRules=1\n"), std::string::npos) << text;
    // "1 0 0, 1 (1) : 1" is A LOW with B and C unused, then Y MID, weight 1 and connection 1.
    EXPECT_NE(text.find("[Rules]\n1 0 0, 1 (1) : 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Input terms run straight"), std::string::npos) << text;
}

}  // namespace
}  // namespace tavrel
