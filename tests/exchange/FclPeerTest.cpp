// FCL written here is read by fuzzylite, and FCL fuzzylite writes is read
// here; both engines must then compute the same outputs.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/RandomGenerator.h"
#include "exchange/FclParser.h"
#include "exchange/FclSegmentBuilder.h"
#include "exchange/FclWriter.h"
#include "exchange/NumberText.h"
#include "exchange/TermPoints.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tests/exchange/PeerComparison.h"

namespace tavrel {
namespace {

using testing::LoadedSystem;
using testing::SegmentSource;
using testing::expectPeersAgree;
using testing::testFile;

// Three inputs, two outputs, AND, OR and both in one rule, a term below full
// height, a given center, a shoulder that starts inside its range (a step),
// edges an eighth of the range wide.
constexpr const char* MIXED_SEGMENT = R"(SEGMENT MIXED
IN  A (0, 10)
IN  B (-4, 4)
IN  C (0, 80)
OUT X (-1, 1)
OUT Y (0, 50)
SYMBOL LOW OF A (0, 0, 4, 5.25)
SYMBOL HIGH OF A (4, 5.25, 10, 10, 0.75)
SYMBOL NEG OF B (-4, -4, -1, 0)
SYMBOL POS OF B (-1, 0, 4, 4)
SYMBOL LOWC OF C (0, 0, 30, 40)
SYMBOL MID OF C (30, 40, 50, 60)
SYMBOL EDGE OF C (50, 50, 80, 80)
SYMBOL SMALL OF X (-1, -1, -0.5, 0)
SYMBOL BIG OF X (0, 0.5, 1, 1)
SYMBOL LO OF Y (0, 5, 10, 15, 1, 8)
SYMBOL HI OF Y (30, 40, 40, 50)
IF A IS LOW AND B IS NEG THEN X IS SMALL
IF A IS HIGH OR B IS POS THEN X IS BIG
IF A IS LOW OR B IS POS AND C IS MID THEN Y IS LO
IF C IS EDGE THEN Y IS HI
IF C IS LOWC THEN Y IS LO
IF A IS HIGH AND C IS MID THEN Y IS HI
END MIXED
)";

// Edges the FCL must follow as the engine computes them: a foot below the
// range's minimum, a falling edge ending at its maximum with its residual, an
// edge whose truncated slope is 0, shoulders at values between codes.
constexpr const char* EDGES_SEGMENT = R"(SEGMENT EDGES
IN  A (0, 10)
IN  B (0, 1)
OUT Y (0, 100)
SYMBOL LOW OF A (-5, 0, 2, 4)
SYMBOL TOP OF A (3, 3.7, 7.3, 10)
SYMBOL FAINT OF A (0, 9.5, 10, 10, 0.3)
SYMBOL SMALL OF B (0, 0, 0.3, 0.8)
SYMBOL LARGE OF B (0.3, 0.8, 1, 1)
SYMBOL NONE OF Y (0, 0, 0, 0)
SYMBOL HALF OF Y (50, 50, 50, 50)
SYMBOL FULL OF Y (100, 100, 100, 100)
IF A IS LOW AND B IS SMALL THEN Y IS NONE
IF A IS TOP OR B IS LARGE THEN Y IS HALF
IF A IS FAINT THEN Y IS FULL
IF A IS LOW AND B IS LARGE THEN Y IS FULL
END EDGES
)";

// The text of a segment given exact edges and weights, as imported, under a new name.
std::string withExactEdges(const char* text, const std::string& name) {
    std::string exact = text;
    const std::string old = exact.substr(8, exact.find('\n') - 8);
    exact.replace(0, exact.find('\n') + 1, "SEGMENT " + name + "\nEXACT_EDGES\nEXACT_WEIGHTS\n");
    exact.replace(exact.rfind("END " + old), 4 + old.size(), "END " + name);
    return exact;
}
const std::string EXACT_MIXED = withExactEdges(MIXED_SEGMENT, "EXACTMIXED");
const std::string EXACT_EDGES_SEGMENT = withExactEdges(EDGES_SEGMENT, "EXACTEDGES");

std::string writeFcl(Segment& segment) {
    FclWriter writer(segment);
    std::string text;
    EXPECT_TRUE(writer.write(text)) << writer.error();
    return text;
}

// The segment file made from FCL text, loaded into system.
Segment* importFcl(const std::string& fcl, LoadedSystem& system, const std::string& name) {
    return testing::importInto<FclParser>(fcl, "peer.fcl", system, name);
}

const SegmentSource EXPORTED[] = {{"heating/heating.sys", "HEATCTL"},
                                  {"datatable/heating_curve.sys", "CURVE"},
                                  {nullptr, "MIXED", MIXED_SEGMENT},
                                  {nullptr, "EDGES", EDGES_SEGMENT},
                                  {nullptr, "EXACTMIXED", EXACT_MIXED.c_str()},
                                  {nullptr, "EXACTEDGES", EXACT_EDGES_SEGMENT.c_str()}};

class FclExportPeerTest : public ::testing::TestWithParam<SegmentSource> {};

TEST_P(FclExportPeerTest, FuzzyliteComputesTheSameOutputs) {
    LoadedSystem system;
    const SegmentSource& c = GetParam();
    Segment* segment = system.load(c);
    ASSERT_NE(segment, nullptr);
    std::unique_ptr<fl::Engine> peer = testing::fuzzyliteFromFcl(writeFcl(*segment));
    expectPeersAgree(std::string("exporting ") + c.segment, *segment, *peer, 2024);
}

INSTANTIATE_TEST_SUITE_P(Examples, FclExportPeerTest, ::testing::ValuesIn(EXPORTED),
                         [](const auto& info) { return std::string(info.param.segment); });

// A controller built in fuzzylite and written by its own FCL exporter. Its
// edges are 3125 or 6250 codes wide, widths over which the engine's integer
// slopes (truth / width) are exact; over other widths the truncated slope
// leaves up to about 2 % of full degree at an edge's foot, which moves the
// output by several tenths of a percent where few rules fire.
std::unique_ptr<fl::Engine> fuzzyliteController() {
    constexpr double LEVEL_EDGE = 3125.0 / 32768.0 * 8.0;  // exact in binary
    constexpr double FLOW_EDGE = 3125.0 / 32768.0 * 4.0;
    auto engine = std::make_unique<fl::Engine>("PEER");
    auto* level = new fl::InputVariable("LEVEL", 0.0, 8.0);
    level->addTerm(new fl::Trapezoid("EMPTY", 0.0, 0.0, 1.0, 1.0 + LEVEL_EDGE));
    level->addTerm(new fl::Trapezoid("HALF", 1.0, 1.0 + LEVEL_EDGE, 5.5, 5.5 + 2 * LEVEL_EDGE));
    level->addTerm(new fl::Trapezoid("FULL", 5.5, 5.5 + 2 * LEVEL_EDGE, 8.0, 8.0));
    engine->addInputVariable(level);
    auto* flow = new fl::InputVariable("FLOW", -2.0, 2.0);
    flow->addTerm(new fl::Trapezoid("OUT", -2.0, -2.0, -FLOW_EDGE, 0.0));
    flow->addTerm(new fl::Triangle("NONE", -FLOW_EDGE, 0.0, FLOW_EDGE));
    flow->addTerm(new fl::Trapezoid("IN", 0.0, FLOW_EDGE, 2.0, 2.0));
    engine->addInputVariable(flow);
    auto* valve = new fl::OutputVariable("VALVE", -10.0, 10.0);
    valve->setAggregation(nullptr);
    valve->setDefuzzifier(new fl::WeightedAverage(fl::WeightedAverage::TakagiSugeno));
    valve->setDefaultValue(0.0);
    valve->setLockPreviousValue(true);
    valve->addTerm(new fl::Constant("CLOSE", -8.0));
    valve->addTerm(new fl::Constant("KEEP", 0.0));
    valve->addTerm(new fl::Constant("OPEN", 6.5));
    engine->addOutputVariable(valve);
    auto* rules = new fl::RuleBlock("RULES");
    rules->setConjunction(new fl::Minimum);
    rules->setDisjunction(new fl::Maximum);
    rules->setImplication(new fl::Minimum);
    rules->setActivation(new fl::General);
    for (const char* text : {"if LEVEL is EMPTY or FLOW is OUT then VALVE is OPEN",
                             "if LEVEL is HALF and FLOW is NONE then VALVE is KEEP",
                             "if LEVEL is FULL then VALVE is CLOSE", "if LEVEL is HALF and FLOW is IN then VALVE is CLOSE",
                             "if LEVEL is HALF and FLOW is OUT then VALVE is OPEN"}) {
        rules->addRule(fl::Rule::parse(text, engine.get()));
    }
    engine->addRuleBlock(rules);
    return engine;
}

TEST(FclImportPeerTest, ControllerWrittenByFuzzyliteComputesTheSameOutputs) {
    LoadedSystem system;
    std::unique_ptr<fl::Engine> peer = fuzzyliteController();
    const std::string fcl = fl::FclExporter().toString(peer.get());
    Segment* segment = importFcl(fcl, system, "PEER");
    ASSERT_NE(segment, nullptr);
    expectPeersAgree("importing fuzzylite's FCL", *segment, *peer, 77);
}

// A tipper built in fuzzylite: edges of any width, output constants,
// aggregation by maximum, no value where no rule fires, rule weights of 1.
std::unique_ptr<fl::Engine> fuzzyliteTipper() {
    auto engine = std::make_unique<fl::Engine>("TIPPER");
    auto* service = new fl::InputVariable("SERVICE", 0.0, 10.0);
    service->addTerm(new fl::Trapezoid("POOR", 0.0, 0.0, 1.5, 4.2));
    service->addTerm(new fl::Triangle("GOOD", 1.5, 5.0, 8.7));
    service->addTerm(new fl::Trapezoid("GREAT", 6.1, 9.3, 10.0, 10.0));
    engine->addInputVariable(service);
    auto* food = new fl::InputVariable("FOOD", 0.0, 10.0);
    food->addTerm(new fl::Trapezoid("RANCID", 0.0, 0.0, 0.5, 8.0));
    food->addTerm(new fl::Trapezoid("TASTY", 2.0, 9.5, 10.0, 10.0));
    engine->addInputVariable(food);
    auto* tip = new fl::OutputVariable("TIP", 0.0, 30.0);
    tip->setAggregation(new fl::Maximum);
    tip->setDefuzzifier(new fl::WeightedAverage(fl::WeightedAverage::TakagiSugeno));
    tip->setDefaultValue(fl::nan);
    tip->addTerm(new fl::Constant("CHEAP", 5.0));
    tip->addTerm(new fl::Constant("AVERAGE", 15.0));
    tip->addTerm(new fl::Constant("GENEROUS", 25.0));
    engine->addOutputVariable(tip);
    auto* rules = new fl::RuleBlock("");
    rules->setConjunction(new fl::Minimum);
    rules->setDisjunction(new fl::Maximum);
    rules->setImplication(new fl::Minimum);
    for (const char* text : {"if SERVICE is POOR or FOOD is RANCID then TIP is CHEAP with 1.0",
                             "if SERVICE is GOOD then TIP is AVERAGE",
                             "if SERVICE is GREAT and FOOD is TASTY then TIP is GENEROUS with 1.0"}) {
        rules->addRule(fl::Rule::parse(text, engine.get()));
    }
    engine->addRuleBlock(rules);
    return engine;
}


// FCL as other tools write it, read here and by fuzzylite: both compute the
// same outputs wherever some rule fires with a degree of at least 0.0025
// (where none reaches 0.002 the segment holds its output).
TEST(FclImportPeerTest, FilesOfOtherToolsComputeAsFuzzyliteDoes) {
    struct Case {
        const char* what;
        std::string fcl;
        const char* segment;
    };
    const Case cases[] = {
        {"the tipping problem (tipper.fcl)", testFile("tipper.fcl"), "TIPPER"},
        {"a tipper fuzzylite writes", fl::FclExporter().toString(fuzzyliteTipper().get()), "TIPPER"},
        {"points, NOT, two outputs and rule blocks (plant.fcl)", testFile("plant.fcl"), "PLANT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedSystem system;
        Segment* segment = importFcl(c.fcl, system, c.segment);
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment->edgeMode(), EdgeMode::EXACT);
        EXPECT_TRUE(segment->exactWeights());
        std::unique_ptr<fl::Engine> peer = testing::fuzzyliteFromFcl(c.fcl);
        expectPeersAgree(std::string("importing ") + c.what, *segment, *peer, 1234, true);
    }
}

// Export, import, export: the second text equals the first from the
// function block on (the comment block lists the parts a segment read
// from FCL no longer has), also for an edge whose truncated slope is 0.
TEST(FclRoundTripTest, ExportImportExportGivesTheSameText) {
    for (const SegmentSource& c : EXPORTED) {
        LoadedSystem original;
        Segment* exported = original.load(c);
        ASSERT_NE(exported, nullptr);
        const std::string first = writeFcl(*exported);
        LoadedSystem imported;
        Segment* segment = importFcl(first, imported, c.segment);
        ASSERT_NE(segment, nullptr);
        // The points of truncated slopes bring the segment back without exact edges.
        EXPECT_EQ(segment->edgeMode(), exported->edgeMode()) << c.segment;
        EXPECT_EQ(segment->exactWeights(), exported->exactWeights()) << c.segment;
        const std::string second = writeFcl(*segment);
        const auto body = [](const std::string& text) { return text.substr(text.find("FUNCTION_BLOCK")); };
        EXPECT_EQ(body(first), body(second)) << c.segment;
        if (first.find("left out") == std::string::npos) {
            EXPECT_EQ(first, second) << c.segment;
        }
    }
}

// An output that only relative rules set, and an input only they read,
// stay out of the function block (a DEFUZZIFY or FUZZIFY without TERM
// cannot be read back), named in the comment block.
TEST(FclExportTest, VariablesOfRelativeRulesAloneAreLeftOut) {
    LoadedSystem system;
    Segment* segment = system.load({nullptr, "RELATIVE", R"(SEGMENT RELATIVE
IN  A (0, 10)
IN  B (0, 10)
OUT Y (0, 100)
OUT Z (0, 100)
SYMBOL LOW OF A (0, 0, 4, 6)
SYMBOL LOW OF B (0, 0, 4, 6)
SYMBOL MID OF Y (40, 50, 50, 60)
IF A IS LOW THEN Y IS MID
IF B IS LOW THEN Z + 1
END RELATIVE
)"});
    ASSERT_NE(segment, nullptr);
    const std::string text = writeFcl(*segment);
    EXPECT_EQ(text.find("DEFUZZIFY Z"), std::string::npos) << text;
    EXPECT_EQ(text.find("FUZZIFY B"), std::string::npos) << text;
    EXPECT_NE(text.find("//   output Z: no rule FCL can say uses it"), std::string::npos) << text;
    EXPECT_NE(text.find("//   input B: no rule FCL can say uses it"), std::string::npos) << text;
    LoadedSystem imported;
    EXPECT_NE(importFcl(text, imported, "RELATIVE"), nullptr);
}

// A relative THEN moves the output by its change, a change of 0 included;
// FCL cannot say that, so such a rule is left out and listed.
TEST(FclExportTest, RelativeRulesAreLeftOutEvenWithAChangeOfZero) {
    LoadedSystem system;
    Segment* segment = system.load({nullptr, "HOLD", R"(SEGMENT HOLD
IN  A (0, 10)
OUT Y (0, 100)
SYMBOL LOW OF A (0, 0, 4, 6)
SYMBOL HIGH OF A (4, 6, 10, 10)
SYMBOL MID OF Y (40, 50, 50, 60)
IF A IS LOW THEN Y + 0 ;
IF A IS HIGH THEN Y IS MID ;
END HOLD
)"});
    ASSERT_NE(segment, nullptr);
    FclWriter writer(*segment);
    std::string text;
    ASSERT_TRUE(writer.write(text)) << writer.error();
    ASSERT_EQ(writer.omissions().size(), 1u);
    EXPECT_NE(writer.omissions()[0].find("rule 1: relative THEN"), std::string::npos) << writer.omissions()[0];
}

// Each output term stands at the center the engine's rules use, also for
// sets whose feet lie beyond the range.
TEST(FclExportTest, OutputTermsStandAtTheCentersOfTheRules) {
    LoadedSystem system;
    Segment* segment = system.load({nullptr, "CENTERS", R"(SEGMENT CENTERS
IN  A (0, 10)
OUT Y (0, 100)
SYMBOL S1 OF A (0, 0, 2, 3)
SYMBOL S2 OF A (2, 3, 5, 6)
SYMBOL S3 OF A (5, 6, 8, 9)
SYMBOL S4 OF A (8, 9, 10, 10)
SYMBOL INSIDE OF Y (20, 30, 40, 70)
SYMBOL LEFT OF Y (-40, -20, 10, 30)
SYMBOL RIGHT OF Y (80, 90, 130, 150)
SYMBOL GIVEN OF Y (10, 20, 30, 40, 1, 35)
IF A IS S1 THEN Y IS INSIDE ;
IF A IS S2 THEN Y IS LEFT ;
IF A IS S3 THEN Y IS RIGHT ;
IF A IS S4 THEN Y IS GIVEN ;
END CENTERS
)"});
    ASSERT_NE(segment, nullptr);
    const std::string text = writeFcl(*segment);
    const RuleBase& rules = *segment->ruleBase(0);
    const ScaledValue& y = *segment->output(0);
    ASSERT_EQ(rules.ruleCount(), 4);
    int n = 0;
    for (const char* name : {"INSIDE", "LEFT", "RIGHT", "GIVEN"}) {
        const std::string term = std::string("TERM ") + name + " := " +
                                 shortestText(valueOfCode(y, rules.rule(n++)->consequent()->center())) + ";";
        EXPECT_NE(text.find(term), std::string::npos) << term << "\n" << text;
    }
}

}  // namespace
}  // namespace tavrel
