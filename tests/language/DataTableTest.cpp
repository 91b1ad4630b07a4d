/*
 * Checks how a DATA_TABLE block becomes symbols and rules: each column's distinct values become
 * consecutive symbols of that column's variable, and each row becomes one rule from its X symbol
 * to its Y symbol. The tests cover the derived shapes, shared duplicates, a table cut off by the
 * end of the text, and the limits that refuse a table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/language/SegmentTestSupport.h"

namespace tavrel {
namespace {

using testing::loadSegment;

// Segment T with input X and output Y, both on 0..10; each test appends its own table after this
// text.
const char* const HEAD = "T\nIN X(0,10)\nOUT Y(0,10)\n";

struct Shape {
    const char* name;
    float below, low, high, above, center;
};

// Symbol first + i must match shapes[i], so each run of symbols must be stored consecutively;
// every name carries one trailing blank.
void expectSymbols(const Segment& s, int first, const std::vector<Shape>& shapes) {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(shapes[i].name);
        const SymbolDef& def = s.symbolDef(first + static_cast<int>(i));
        EXPECT_EQ(s.symbolName(first + static_cast<int>(i)), std::string(shapes[i].name) + " ");
        EXPECT_FLOAT_EQ(def.below, shapes[i].below);
        EXPECT_FLOAT_EQ(def.low, shapes[i].low);
        EXPECT_FLOAT_EQ(def.high, shapes[i].high);
        EXPECT_FLOAT_EQ(def.above, shapes[i].above);
        EXPECT_TRUE(def.hasCenter);
        EXPECT_FLOAT_EQ(def.center, shapes[i].center);
    }
}

TEST(DataTableTest, EachColumnBecomesAChainOfSetsAndEachRowARule) {
    auto s = loadSegment(std::string(HEAD) + "DATA_TABLE (X, Y) 0 0  5 10  10 0 ;\nEND T\n",
                         {.hideDataTableContents = false});
    ASSERT_TRUE(s.loaded);
    EXPECT_TRUE(s->hasDataTable());
    ASSERT_EQ(s->symbolCount(), 5);
    // Interior sets peak at their own value and slope to the neighbouring values, so 5 gives
    // (0,5,5,10); the first set starts at the range minimum and the last ends at the range
    // maximum.
    expectSymbols(*s, 0, {{"0.000000", 0, 0, 0, 5, 0}, {"5.000000", 0, 5, 5, 10, 5}, {"10.000000", 5, 10, 10, 10, 10}});
    expectSymbols(*s, 3, {{"0.000000", 0, 0, 0, 10, 0}, {"10.000000", 0, 10, 10, 10, 10}});
    EXPECT_EQ(s->symbolDef(0).forVariable, 0);
    EXPECT_EQ(s->symbolDef(3).forVariable, 1);
    ASSERT_EQ(s->ruleCount(), 3);
    const int outputs[] = {3, 4, 3};  // rows one and three share Y's set of 0
    for (int r = 0; r < 3; ++r) {
        const RuleRecord& rule = *s->ruleRecordAt(static_cast<int16_t>(r));
        EXPECT_EQ(rule.symbol[0], r);
        EXPECT_EQ(rule.connective[0], Connective::AND);
        EXPECT_EQ(rule.outputVariable, 1);
        EXPECT_EQ(rule.outputSymbol, outputs[r]);
    }
    EXPECT_EQ(s->visibleRuleCount(), 3);
}

TEST(DataTableTest, DuplicatesShareASetAndASingleValueCoversTheRange) {
    auto s = loadSegment(std::string(HEAD) + "DATA_TABLE (X, Y) 2 7 , 2 ; 7 4 7 ;\nEND T\n");
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(s->ruleCount(), 3);  // a ";" inside a row is a plain separator
    ASSERT_EQ(s->symbolCount(), 3);
    // The first set is flat from the minimum 0 up to its value 2, and the last is flat from 4 up
    // to the maximum 10.
    expectSymbols(*s, 0, {{"2.000000", 0, 0, 2, 4, 2}, {"4.000000", 2, 4, 10, 10, 4}});
    expectSymbols(*s, 2, {{"7.000000", 0, 0, 10, 10, 7}});
    EXPECT_EQ(s->ruleRecordAt(0)->symbol[0], s->ruleRecordAt(1)->symbol[0]);
    EXPECT_EQ(s->visibleSymbolCount(), 0);  // hidden by default
    EXPECT_EQ(s->visibleRuleCount(), 0);
    s->input(0)->set(s->input(0)->encode(3.0f));
    EXPECT_TRUE(s->runCycle(1.0f));          // hidden rules still run
    // Every rule concludes the single Y set, which is centred at 7, so the output holds the code
    // for 7.
    EXPECT_EQ(s->output(0)->current(), 22937);  // every rule's center is 7
}

TEST(DataTableTest, TableRunningIntoTheEndOfFileKeepsItsCompleteRows) {
    // The trailing 3 lacks its Y value, and neither ";" nor END follows, yet the two whole rows
    // are kept.
    auto s = loadSegment(std::string(HEAD) + "DATA_TABLE (X, Y)\n1 1\n2 2\n3");
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(s->ruleCount(), 2);
}

TEST(DataTableTest, TablesBeyondTheLimitsAreRefused) {
    std::string rows;
    // The values i % 10 and i % 7 give only 17 distinct symbols, so the 120 rows break just the
    // rule limit.
    for (int i = 0; i < 120; ++i) rows += std::to_string(i % 10) + " " + std::to_string(i % 7) + "\n";
    auto s = loadSegment(std::string(HEAD) + "DATA_TABLE (X, Y)\n" + rows + ";\nEND T\n");
    EXPECT_FALSE(s.loaded);
    EXPECT_EQ(s.lines(), std::vector<std::string>{"Exceeded maximum number of rules 99"});
    EXPECT_EQ(s->ruleCount(), 0);

    std::string many;
    // std::to_string writes six decimals, so all 60 values in each column stay distinct: 120
    // symbols from only 60 rows.
    for (int i = 0; i < 60; ++i) many += std::to_string(i * 0.1) + " " + std::to_string(i * 0.1) + "\n";
    s = loadSegment(std::string(HEAD) + "DATA_TABLE (X, Y)\n" + many + ";\nEND T\n");
    EXPECT_FALSE(s.loaded);
    EXPECT_EQ(s.lines(), std::vector<std::string>{"Exceeded maximum number of symbols 100"});

    std::string columns = "DATA_TABLE (X";
    for (int i = 0; i < 20; ++i) columns += ", X";
    std::string row;
    for (int i = 0; i < 22; ++i) row += " 1";
    // Twenty-one X columns plus Y make 22 columns, matched by one row of 22 values.
    s = loadSegment(std::string(HEAD) + columns + ", Y)" + row + " ;\nEND T\n");
    EXPECT_FALSE(s.loaded);
    EXPECT_EQ(s.lines(), std::vector<std::string>{"Exceeded maximum number of columns 20"});
}

}  // namespace
}  // namespace tavrel
