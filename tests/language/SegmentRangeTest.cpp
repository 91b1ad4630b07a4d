// Values, set points, centers and relative moves that lie outside a
// variable's range are held within it, never wrapped to the other end.
#include <gtest/gtest.h>

#include <string>

#include "engine/FuzzySet.h"
#include "engine/RuleBase.h"
#include "tests/language/SegmentTestSupport.h"

namespace tavrel {
namespace {

using testing::loadSegment;
using testing::valueOf;

void setValue(ScaledValue& value, float x) { value.set(value.encode(value.held(x))); }

// Input A on the range, output Y on 0 to 1, and the one rule
// IF A <term> THEN Y IS ONE; symbols declares what the term names.
testing::LoadedSegment oneTermSegment(const std::string& range, const std::string& symbols,
                                      const std::string& term) {
    return loadSegment("S\nIN A(" + range + ")\nOUT Y(0,1)\n" + symbols + "SYMBOL ONE OF Y (1,1,1,1)\nIF A " +
                       term + " THEN Y IS ONE\nEND S\n");
}

TEST(SegmentRangeTest, PointsFarOutsideTheRangeNeverReachTheOtherEnd) {
    struct Case {
        const char* range;
        const char* points;
        float value;
        uint16_t degree;
    };
    const Case cases[] = {
        {"0,100", "80,90,200,200", 0, 0},          {"0,100", "80,90,200,200", 95, 50000},
        {"0,100", "80,90,1000,1000", 0, 0},        {"0,100", "80,90,1000,1000", 100, 50000},
        {"0,100", "-100,-100,10,20", 100, 0},      {"0,100", "-100,-100,10,20", 0, 50000},
        {"0,100", "-1000,-1000,1000,1000", 0, 50000}, {"0,100", "-1000,-1000,1000,1000", 100, 50000},
        {"0,100", "-300,-250,-200,-150", 0, 0},    {"0,100", "150,160,170,180", 100, 0},
        {"0,100", "-1e30,-1e30,1e30,1e30", 50, 50000},
        // A foot less than a range-width outside keeps its wrapped edge.
        {"-100,100", "-200,-100,-20,0", -100, 50000}, {"-100,100", "-200,-100,-20,0", 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points << " at " << c.value);
        auto s = oneTermSegment(c.range, std::string("SYMBOL P OF A (") + c.points + ")\n", "IS P");
        ASSERT_TRUE(s.loaded);
        setValue(*s->input(0), c.value);
        EXPECT_EQ(s->set(0)->membership(), c.degree);
    }
}

TEST(SegmentRangeTest, ConsequentCentersStayWithinTheOutputsRange) {
    struct Case {
        const char* points;
        float expected;
    };
    const Case cases[] = {
        {"-30,-20,-20,-10", 0},  {"10,20,30,40,1,-10", 0}, {"150,160,170,180", 100},
        {"10,20,30,40,1,150", 100}, {"-300,-200,-200,-100", 0}, {"20,30,30,40", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        auto s = loadSegment(std::string("S\nIN A(0,1)\nOUT Y(0,100)\nSYMBOL ALL OF A (0,0,1,1)\nSYMBOL U OF Y (") +
                             c.points + ")\nIF A IS ALL THEN Y IS U\nEND S\n");
        ASSERT_TRUE(s.loaded);
        setValue(*s->output(0), 50);
        EXPECT_TRUE(s->runCycle(1.0f));
        EXPECT_NEAR(valueOf(*s, "Y"), c.expected, 0.01);
    }
}

// A set beyond the maximum keeps its center there, so that the weighted mean
// can reach the end of the range; the result itself stays within the range.
TEST(SegmentRangeTest, CentersBeyondTheMaximumCountWhereTheyLie) {
    struct Case {
        const char* points;
        uint16_t expected;  // with MID, center 50 (code 16384), at equal strength
    };
    const Case cases[] = {
        // 110 and 130 are codes 36044 and 42598: center 36044 + 6554 / 2 =
        // 39321 (120); (16384 + 39321) / 2 = 27852, the code of 84.9976.
        {"110,115,125,130", 27852},
        {"10,20,30,40,1,120", 27852},  // a center of its own, 120
        {"60,70,70,80,1,100", 24576},  // at the maximum: (16384 + 32768) / 2, 75
        // A center below the minimum would wrap to the top: it is held at 0.
        {"-30,-20,-20,-10", 8192},
        // Beyond the 16-bit scale (300 is code 98304) it is held at 65535.
        {"10,20,30,40,1,300", 32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        auto s = loadSegment(std::string("S\nIN A(0,1)\nOUT Y(0,100)\nSYMBOL ALL OF A (0,0,1,1)\n"
                                         "SYMBOL MID OF Y (25,50,50,75)\nSYMBOL U OF Y (") +
                             c.points + ")\nIF A IS ALL THEN Y IS MID\nIF A IS ALL THEN Y IS U\nEND S\n");
        ASSERT_TRUE(s.loaded);
        EXPECT_TRUE(s->runCycle(1.0f));
        EXPECT_EQ(s->output(0)->current(), c.expected);
    }
}

TEST(SegmentRangeTest, VariablesStartAtZeroHeldWithinTheirRange) {
    auto s = loadSegment("S\nIN A(3,10)\nOUT Y(3,10)\nLOCAL L(3,10)\nINOUT B(-10,-3)\nIN Z(-5,5)\nEND S\n");
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(valueOf(*s, "A"), 3.0f);
    EXPECT_EQ(valueOf(*s, "Y"), 3.0f);
    EXPECT_EQ(valueOf(*s, "L"), 3.0f);
    EXPECT_EQ(valueOf(*s, "B"), -3.0f);
    EXPECT_EQ(s->output(1)->decode(s->output(1)->current()), -3.0f);  // B's output side
    EXPECT_EQ(valueOf(*s, "Z"), 0.0f);
}

// A raise stops at the maximum, a lower at the minimum, a change of 0 holds.
TEST(SegmentRangeTest, RelativeRulesStopAtTheEndsAndZeroHolds) {
    struct Case {
        const char* range;
        const char* action;
        float start;
        float expected;  // after every one of four cycles
    };
    const Case cases[] = {
        {"0,100", "+ 150", 61, 100}, {"0,100", "- 150", 61, 0},     {"0,100", "+ 1e30", 61, 100},
        {"0,100", "+ 0", 60, 60},    {"10,20", "- 0", 15, 15},       {"10,20", "+ 0", 15, 15},
        {"-10,-5", "+ 0", -7, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.range << " " << c.action);
        auto s = loadSegment(std::string("S\nIN A(0,1)\nOUT Y(") + c.range +
                             ")\nSYMBOL ALL OF A (0,0,1,1)\nIF A IS ALL THEN Y " + c.action + "\nEND S\n");
        ASSERT_TRUE(s.loaded);
        setValue(*s->output(0), c.start);
        const uint16_t start = s->output(0)->current();
        for (int cycle = 0; cycle < 4; ++cycle) {
            EXPECT_TRUE(s->runCycle(1.0f));
            if (c.expected == c.start) {
                EXPECT_EQ(s->output(0)->current(), start);
            } else {
                EXPECT_EQ(valueOf(*s, "Y"), c.expected);
            }
        }
    }
}

TEST(SegmentRangeTest, RulesBeyondWhatAnOutputHoldsNeverWrapTheCount) {
    std::string text = "S\nIN A(0,1)\nOUT O(0,1)\nOUT P(0,1)\nSYMBOL X (0,0,1,1)\n";
    for (int i = 0; i < 32769; ++i) text += "IF A IS X THEN O IS X\n";
    text += "IF A IS X THEN P IS X\n";
    auto s = loadSegment(text + "END S\n");
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(s.lines(), std::vector<std::string>{"Exceeded maximum number of rules per output 99"});
    EXPECT_EQ(s->ruleBase(0)->ruleCount(), 99);
    ASSERT_NE(s->ruleBase(1), nullptr);  // a rule after them is not lost
    EXPECT_EQ(s->ruleBase(1)->ruleCount(), 1);
}

// "A > x" holds on the interval from x up to the maximum, "A < x" on the
// interval from the minimum up to x, both ends included: with x beyond that
// end the interval is empty and the term never true.
TEST(SegmentRangeTest, ComparisonsHoldOnlyOnTheirInterval) {
    struct Case {
        const char* term;
        const char* range;
        float value;
        bool fires;
    };
    const Case cases[] = {
        {"> 150", "0,100", 0, false},    {"> 150", "0,100", 50, false},   {"> 150", "0,100", 100, false},
        {">= 150", "0,100", 100, false}, {">= 150", "0,100", 0, false},   {"> 100.5", "0,100", 100, false},
        {"> 1e30", "0,100", 100, false},
        {"> 100", "0,100", 100, true},   {"> 100", "0,100", 99, false},   {">= 100", "0,100", 100, true},
        {"> 50", "0,100", 49, false},    {"> 50", "0,100", 50, true},     {"> 50", "0,100", 100, true},
        {"> -10", "0,100", 0, true},     {"> -10", "0,100", 100, true},   {"> 0", "0,100", 0, true},
        {"< -50", "0,100", 0, false},    {"< -50", "0,100", 100, false},  {"<= -50", "0,100", 0, false},
        {"< -0.5", "0,100", 0, false},   {"< -1e30", "0,100", 0, false},
        {"< 0", "0,100", 0, true},       {"< 0", "0,100", 1, false},      {"<= 0", "0,100", 0, true},
        {"< 150", "0,100", 100, true},   {"< 150", "0,100", 0, true},     {"< 50", "0,100", 51, false},
        {"> -5", "-20,-10", -10, false}, {"< -25", "-20,-10", -20, false}, {"> -15", "-20,-10", -12, true},
        {"< -10", "-20,-10", -10, true}, {"> -20", "-20,-10", -20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "A " << c.term << " on " << c.range << " at " << c.value);
        auto s = oneTermSegment(c.range, "", c.term);
        ASSERT_TRUE(s.loaded);
        setValue(*s->input(0), c.value);
        EXPECT_EQ(s->set(0)->membership(), c.fires ? 50000 : 0);
        EXPECT_TRUE(s->runCycle(1.0f));
        EXPECT_EQ(valueOf(*s, "Y"), c.fires ? 1.0f : 0.0f);
    }
}

// The half-width of "=" is computed in double: with a float constant the foot
// moved by one code and this rule did not fire.
TEST(SegmentRangeTest, EqualTermHasTheHalfWidthOfOnePercentOfTheRange) {
    auto s = loadSegment(
        "S\nIN X(-6.17,18.46)\nOUT Y(0,1)\nSYMBOL HI OF Y (1,1,1,1)\nIF X = 7.509 THEN Y IS HI\nEND S\n");
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(s->set(0)->below(), 17870);
    setValue(*s->input(0), 7.2627f);
    EXPECT_EQ(s->set(0)->membership(), 152);
}

}  // namespace
}  // namespace tavrel
