/*
 * Checks how RuleBase::infer turns each rule's firing strength and consequent center into an
 * output code. The fixture gives each rule a single AND term whose degree it sets by hand. That
 * degree becomes the rule's strength without any input being evaluated. Codes run from 0 at the
 * minimum to 32768 at the maximum, and the gain scales the result around the code of zero.
 */
#include "engine/RuleBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/FuzzySet.h"
#include "engine/Rule.h"
#include "engine/ScaledValue.h"

namespace tavrel {
namespace {

// Strength to set as the term's degree, and the code at which the rule's consequent is centered.
struct Firing {
    uint16_t strength;
    uint16_t center;
};

// Rules of one term each, whose strength the test sets through the term's degree.
class RuleBaseFixture : public ::testing::Test {
protected:
    // Terms go into a deque because emplace_back there never moves the existing elements, whose
    // addresses the rules keep.
    std::unique_ptr<Rule> makeRule(Firing firing, AdjustKind kind = AdjustKind::NONE,
                                   uint16_t amount = 0) {
        terms_.emplace_back(&input_, 0, 0, 0, 0, 50000, 0);
        terms_.back().setDegree(firing.strength);
        auto rule = std::make_unique<Rule>(
            std::make_unique<FuzzySet>(output_.get(), 0, 0, 0, 0, 50000, firing.center), kind,
            amount);
        rule->addTerm(Connective::AND, &terms_.back());
        return rule;
    }
    // Each call replaces the output and the base, but terms_ keeps growing, so term(i) matches
    // rule i only in a test that builds one base. firings must not be empty.
    RuleBase& makeBase(float minimum, float maximum, const std::vector<Firing>& firings) {
        output_ = std::make_unique<ScaledValue>(minimum, maximum);
        base_ = std::make_unique<RuleBase>(output_.get(), makeRule(firings.front()));
        for (size_t i = 1; i < firings.size(); ++i) base_->addRule(makeRule(firings[i]));
        return *base_;
    }
    FuzzySet& term(int rule) { return terms_[rule]; }

    ScaledValue input_{0.0f, 100.0f};
    std::deque<FuzzySet> terms_;
    std::unique_ptr<ScaledValue> output_ = std::make_unique<ScaledValue>(0.0f, 100.0f);
    std::unique_ptr<RuleBase> base_;
};

// Worked example: strengths 50000 and 25000 weigh 500 and 250, giving (500*8000 + 250*32000)/750 =
// 16000. On -10..10, code 24576 is 5, and a gain of 0.5 makes 2.5, code 20480.
TEST_F(RuleBaseFixture, WeightedMeanScaledByTheGain) {
    struct Case {
        const char* name;
        float minimum;
        float maximum;
        std::vector<Firing> firings;
        float gain;
        uint16_t result;
    };
    const Case cases[] = {
        {"weights 500 and 250", 0, 100, {{50000, 8000}, {25000, 32000}}, 1.0f, 16000},
        {"half gain", 0, 100, {{50000, 8000}, {25000, 32000}}, 0.5f, 8000},
        {"weights truncated to hundredths", 0, 100, {{199, 1000}, {100, 4000}}, 1.0f, 2500},
        {"strength below 100 adds nothing", 0, 100, {{50000, 8000}, {99, 32000}}, 1.0f, 8000},
        {"gain about zero 16384", -10, 10, {{50000, 24576}}, 0.5f, 20480},
        {"negative gain", -10, 10, {{50000, 24576}}, -1.0f, 8192},
        {"gain 3 saturates at the maximum", -10, 10, {{50000, 32768}}, 3.0f, 32768},
        {"gain 3 saturates at the minimum", -10, 10, {{50000, 0}}, 3.0f, 0},
        {"gain 3 from zero 0 saturates", 0, 100, {{50000, 30000}}, 3.0f, 32768},
        {"mean above the range is held at the maximum", 0, 100, {{50000, 40000}}, 1.0f, 32768},
        // Centers 16384 (50) and 39321 (120, beyond the maximum): the mean is
        // (16384 + 39321) / 2, truncated, the code of 84.9976.
        {"a center beyond the maximum pulls the mean", 0, 100, {{50000, 16384}, {50000, 39321}}, 1.0f, 27852},
        {"the same mean scaled by the gain", 0, 100, {{50000, 16384}, {50000, 39321}}, 0.5f, 13926},
        {"range above zero: 15 * 0.5 held at 10", 10, 20, {{50000, 16384}}, 0.5f, 0},
        {"range above zero: 30 * 0.5 = 15", 10, 30, {{50000, 32768}}, 0.5f, 8192},
        {"range below zero: -15 * 1.5 held at -20", -20, -10, {{50000, 16384}}, 1.5f, 0},
        {"range below zero, gain 1", -20, -10, {{50000, 12345}}, 1.0f, 12345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuleBase& base = makeBase(c.minimum, c.maximum, c.firings);
        base.setGain(c.gain);
        output_->settle(false);
        EXPECT_EQ(base.infer(), c.result);
        // infer both returns the result and writes it to the output variable.
        EXPECT_EQ(output_->current(), c.result);
    }
}

// 99 rules of weight 655 at centers near the top of the scale: their sum
// needs more than 31 bits.
TEST_F(RuleBaseFixture, LargeCentersGiveTheTrueMean) {
    std::vector<Firing> firings(RuleBase::MAX_RULES, Firing{65535, 65535});
    firings[0].center = 65535 - 99 * 2;
    RuleBase& base = makeBase(0, 100, firings);
    base.setGain(0.5f);
    // The mean of the centers is 65535 - 198/99 = 65533, and half of it truncates to 32766.
    EXPECT_EQ(base.infer(), (65535 - 2) / 2);
}

// Strengths 99 and 0 are both below the cut-off of 100, so the output keeps 1234. Rule 0's
// consequent still records its degree of 99.
TEST_F(RuleBaseFixture, NothingFiredHoldsTheOutput) {
    RuleBase& base = makeBase(0, 100, {{99, 8000}, {0, 20000}});
    output_->set(1234);
    output_->settle(false);
    EXPECT_EQ(base.infer(), 1234);
    EXPECT_FALSE(output_->changed());
    EXPECT_EQ(base.rule(0)->consequent()->degree(), 99);
}

TEST_F(RuleBaseFixture, DisabledRulesAreNotEvaluated) {
    RuleBase& base = makeBase(0, 100, {{50000, 8000}, {50000, 16000}});
    base.infer();
    // Equal weights at 8000 and 16000 give the midpoint.
    EXPECT_EQ(output_->current(), 12000);

    base.setRuleEnabled(1, false);
    term(1).setDegree(30000);
    EXPECT_EQ(base.infer(), 8000);
    EXPECT_EQ(base.rule(1)->consequent()->degree(), 50000);  // kept from its last evaluation

    base.setRuleEnabled(0, false);
    // setRuleEnabled ignores out-of-range indices instead of failing.
    base.setRuleEnabled(5, true);  // no such rule: ignored
    base.setRuleEnabled(-1, true);
    EXPECT_EQ(base.infer(), 8000);  // every rule off: frozen
    EXPECT_FALSE(base.ruleEnabled(1));
}

TEST_F(RuleBaseFixture, HoldsAtMostNinetyNineRules) {
    RuleBase& base = makeBase(0, 100, {{50000, 100}});
    // addRule returns the new rule's index; the 98 rules added here have strength 0, so only rule
    // 0, centered at 100, sets the output.
    for (int i = 1; i < RuleBase::MAX_RULES; ++i) ASSERT_EQ(base.addRule(makeRule({0, 0})), i);
    EXPECT_EQ(base.addRule(makeRule({50000, 30000})), -1);
    EXPECT_EQ(base.addRule(nullptr), -1);
    EXPECT_EQ(base.ruleCount(), RuleBase::MAX_RULES);
    EXPECT_EQ(base.infer(), 100);

    // A base built with a null first rule holds no rules and returns the current output unchanged.
    RuleBase empty(output_.get(), nullptr);
    EXPECT_EQ(empty.ruleCount(), 0);
    EXPECT_EQ(empty.infer(), output_->current());
}

// A RAISE rule firing at strength 100, exactly the cut-off, moves the output up by one step on
// each cycle. After 100 steps the output is less than a step from the top, and the next cycle
// holds it at 32768.
TEST_F(RuleBaseFixture, RelativeRuleClimbsUntilItSticksAtTheMaximum) {
    output_ = std::make_unique<ScaledValue>(0.0f, 100.0f);
    const uint16_t step = output_->encode(1.0f);
    base_ = std::make_unique<RuleBase>(output_.get(), makeRule({100, 0}, AdjustKind::RAISE, step));
    uint16_t last = output_->current();
    for (int cycle = 0; cycle < 100; ++cycle) {
        const uint16_t now = base_->infer();
        ASSERT_EQ(now, last + step) << "cycle " << cycle;
        last = now;
    }
    EXPECT_EQ(base_->infer(), 32768);
    EXPECT_EQ(base_->infer(), 32768);
}

// A rule type of its own is evaluated through its override.
class FixedRule : public Rule {
public:
    using Rule::Rule;
    // Reports full strength and sets its consequent's degree to match, without any terms.
    uint16_t evaluate() override {
        consequent()->setDegree(50000);
        return 50000;
    }
};

TEST_F(RuleBaseFixture, DerivedRulesKeepTheirEvaluate) {
    RuleBase& base = makeBase(0, 100, {{50000, 8000}});
    base.addRule(std::make_unique<FixedRule>(
        std::make_unique<FuzzySet>(output_.get(), 0, 0, 0, 0, 50000, 16000)));
    // Both rules weigh 500, so the result is (8000 + 16000)/2; once the first rule's term drops to
    // 0, only the fixed rule's 16000 is left.
    EXPECT_EQ(base.infer(), 12000);
    term(0).setDegree(0);
    EXPECT_EQ(base.infer(), 16000);
}

// Exact weights count whole strengths, a rule below the cut-off of 100 too
// once another reaches it; with none at 100 the output holds either way.
// Results worked out by hand: hundredths weigh 150 and 349 as 1 and 3.
TEST_F(RuleBaseFixture, ExactWeightsCountWholeStrengths) {
    struct Case {
        const char* name;
        std::vector<Firing> firings;
        uint16_t hundredths;
        uint16_t exact;
    };
    // "weak rules": in hundredths the weights are 1 and 3, giving 90000/4 = 22500. Exact weights
    // give 349*30000/499 = 20981.96, truncated to 20981.
    const Case cases[] = {
        {"weak rules", {{150, 0}, {349, 30000}}, 22500, 20981},           // 349 * 30000 / 499
        {"below the cut-off", {{99, 30000}, {150, 6000}}, 6000, 15542},   // 3870000 / 249
        {"all below the cut-off", {{99, 30000}, {60, 6000}}, 12345, 12345},
        {"full and faint", {{50000, 1000}, {199, 32768}}, 1063, 1125},    // 532768 / 501; 56520832 / 50199
        {"nothing fires", {{99, 30000}}, 12345, 12345},                   // the output holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The base is rebuilt for each mode, so both modes start from the same rules and a default
        // of hundredths.
        for (bool exact : {false, true}) {
            RuleBase& base = makeBase(0, 100, c.firings);
            EXPECT_FALSE(base.exactWeights());
            base.setExactWeights(exact);
            EXPECT_EQ(base.exactWeights(), exact);
            // A known starting output, which the cases where nothing fires must return.
            output_->set(12345);
            EXPECT_EQ(base.infer(), exact ? c.exact : c.hundredths) << "exact " << exact;
        }
    }
}

}  // namespace
}  // namespace tavrel
