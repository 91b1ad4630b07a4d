/*
 * Tests Rule, which folds the degrees of its antecedent FuzzySets into one strength, writes that
 * strength as its consequent set's degree and, once fired, moves the consequent's center by a
 * fixed amount. The fixture holds one set per slot a rule can have, all over input_, and term()
 * writes their degrees directly. Rules built by makeRule own a consequent over output_. Tests add
 * terms with addTerm, which returns the slot index, call evaluate, and then read the strength, the
 * consequent's degree or its center; the copy tests check what a copy shares and what it owns.
 */
#include "engine/Rule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/FuzzySet.h"
#include "engine/ScaledValue.h"

namespace tavrel {
namespace {

// Sets whose degrees a test writes directly, and a rule over them.
class RuleFixture : public ::testing::Test {
protected:
    // Writes the degree into the set at index and returns that set. A test can pass its address to
    // addTerm and later change the degree without adding it again; index must be below
    // Rule::MAX_TERMS.
    FuzzySet& term(int index, uint16_t degree) {
        terms_[index].setDegree(degree);
        return terms_[index];
    }
    // Each rule gets a consequent of its own over output_, and by default no relative action. Its
    // center reads 500 after a rule that did not fire.
    std::unique_ptr<Rule> makeRule(AdjustKind kind = AdjustKind::NONE, uint16_t amount = 0) {
        return std::make_unique<Rule>(std::make_unique<FuzzySet>(&output_, 0, 0, 0, 0, 50000, 500),
                                      kind, amount);
    }

    ScaledValue input_{0.0f, 100.0f};
    ScaledValue output_{0.0f, 100.0f};
    // One set per slot a rule can hold, so a rule with every slot filled can still reference
    // distinct sets.
    std::vector<FuzzySet> terms_ =
        std::vector<FuzzySet>(Rule::MAX_TERMS, FuzzySet(&input_, 0, 0, 0, 0, 50000, 0));
};

// The fold starts from the first non-empty slot's degree and ignores that slot's connective. Each
// later AND takes the minimum and each later OR the maximum. For example, OR 200, OR 300, AND 100
// gives 200, then max 300, then min 100, whereas AND binding first would give 200.
TEST_F(RuleFixture, FoldsLeftToRightWithoutPrecedence) {
    struct Slot {
        Connective connective;
        uint16_t degree;
    };
    struct Case {
        const char* name;
        std::vector<Slot> slots;
        uint16_t strength;
    };
    const Case cases[] = {
        {"c AND, b OR, a OR: first connective ignored",
         {{Connective::AND, 100}, {Connective::OR, 300}, {Connective::OR, 200}}, 300},
        {"a OR, b OR, c AND",
         {{Connective::OR, 200}, {Connective::OR, 300}, {Connective::AND, 100}}, 100},
        {"a AND b AND c", {{Connective::AND, 900}, {Connective::AND, 400}, {Connective::AND, 700}},
         400},
        {"empty slots skipped, the next one starts",
         {{Connective::NONE, 5}, {Connective::OR, 800}, {Connective::AND, 900}}, 800},
        {"single-term connective", {{Connective::SINGLE, 1234}}, 1234},
        {"an unknown connective later changes nothing",
         {{Connective::AND, 600}, {Connective::SINGLE, 50000}, {static_cast<Connective>(7), 0}},
         600},
        {"only empty slots: strength stays 0", {{Connective::NONE, 100}, {Connective::NONE, 200}},
         0},
        {"degrees compare unsigned", {{Connective::AND, 65535}, {Connective::AND, 40000}}, 40000},
        {"OR of high degrees", {{Connective::OR, 100}, {Connective::OR, 65535}}, 65535},
        {"empty first slot, then AND terms",
         {{Connective::NONE, 5}, {Connective::AND, 700}, {Connective::AND, 300}}, 300},
        {"four AND terms, least last",
         {{Connective::AND, 900}, {Connective::AND, 800}, {Connective::AND, 700},
          {Connective::AND, 100}},
         100},
        {"six AND terms, least last",
         {{Connective::AND, 900}, {Connective::AND, 800}, {Connective::AND, 700},
          {Connective::AND, 600}, {Connective::AND, 550}, {Connective::AND, 500}},
         500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Rule> rule = makeRule();
        for (size_t i = 0; i < c.slots.size(); ++i) {
            // addTerm returns the slot index for every term, empty slots included.
            EXPECT_EQ(rule->addTerm(c.slots[i].connective, &term(static_cast<int>(i), c.slots[i].degree)),
                      static_cast<int16_t>(i));
        }
        // evaluate returns the strength, keeps it for strength() and writes it as the consequent's
        // degree.
        EXPECT_EQ(rule->evaluate(), c.strength);
        EXPECT_EQ(rule->strength(), c.strength);
        EXPECT_EQ(rule->consequent()->degree(), c.strength);
    }
}

TEST_F(RuleFixture, SlotsRunOutAtTwenty) {
    std::unique_ptr<Rule> rule = makeRule();
    for (int i = 0; i < Rule::MAX_TERMS; ++i) {
        // Every slot may point at the same set.
        ASSERT_EQ(rule->addTerm(Connective::AND, &term(0, 50000)), i);
    }
    // When the rule is full, addTerm returns -1 and stores nothing. The refused degree 0 would
    // have pulled the AND down to 0, so 50000 shows it was not kept.
    EXPECT_EQ(rule->addTerm(Connective::AND, &term(1, 0)), -1);
    EXPECT_EQ(rule->termCount(), Rule::MAX_TERMS);
    EXPECT_EQ(rule->evaluate(), 50000);
}

TEST_F(RuleFixture, ANullTermIsAnEmptySlot) {
    std::unique_ptr<Rule> rule = makeRule();
    // A null term still takes slot 0, which reads NONE, so the OR term in slot 1 starts the fold
    // alone.
    EXPECT_EQ(rule->addTerm(Connective::AND, nullptr), 0);
    EXPECT_EQ(rule->addTerm(Connective::OR, &term(0, 4000)), 1);
    EXPECT_EQ(rule->connective(0), Connective::NONE);
    EXPECT_EQ(rule->evaluate(), 4000);
}

// clear zeroes only the strength; the terms stay, so the next evaluate gives 3000 again.
TEST_F(RuleFixture, ClearResetsTheStrengthAndKeepsTheUsedSlots) {
    std::unique_ptr<Rule> rule = makeRule();
    rule->addTerm(Connective::AND, &term(0, 3000));
    EXPECT_EQ(rule->evaluate(), 3000);
    rule->clear();
    EXPECT_EQ(rule->strength(), 0);
    EXPECT_EQ(rule->termCount(), 1);
    EXPECT_EQ(rule->evaluate(), 3000);
}

TEST_F(RuleFixture, RelativeActionMovesTheCenterOnlyWhenFired) {
    // Gives the output value the code 10000, from which a fired relative action moves.
    output_.set(10000);
    std::unique_ptr<Rule> raise = makeRule(AdjustKind::RAISE, 327);
    raise->addTerm(Connective::AND, &term(0, 0));
    raise->evaluate();
    EXPECT_EQ(raise->consequent()->center(), 500);
    // The same set already in the rule now has degree 1, so the rule fires. The center becomes the
    // output's 10000 plus 327, not 500 plus 327.
    term(0, 1);
    raise->evaluate();
    EXPECT_EQ(raise->consequent()->center(), 10327);

    std::unique_ptr<Rule> lower = makeRule(AdjustKind::LOWER, 20000);
    lower->addTerm(Connective::AND, &term(1, 50000));
    lower->evaluate();
    // 10000 lowered by 20000 ends at 0 rather than wrapping around the 16-bit range.
    EXPECT_EQ(lower->consequent()->center(), 0);
}

// The relative action goes through the consequent's own operations.
class RecordingSet : public FuzzySet {
public:
    using FuzzySet::FuzzySet;
    // Counting overrides that replace the center moves, so the test sees which one the rule calls
    // and with what amount.
    void raiseCenter(uint16_t amount) override { raised += amount; }
    void lowerCenter(uint16_t amount) override { lowered += amount; }
    int raised = 0;
    int lowered = 0;
};

TEST_F(RuleFixture, RelativeActionCallsTheConsequentsOverrides) {
    auto owned = std::make_unique<RecordingSet>(&output_, 0, 0, 0, 0, 50000, 0);
    RecordingSet* consequent = owned.get();
    // The rule takes ownership of the set; the raw pointer stays valid for reading the counters.
    Rule rule(std::move(owned), static_cast<AdjustKind>(9), 5);  // any kind but RAISE lowers
    rule.addTerm(Connective::AND, &term(0, 200));
    rule.evaluate();
    EXPECT_EQ(consequent->raised, 0);
    EXPECT_EQ(consequent->lowered, 5);
}

TEST_F(RuleFixture, CopySharesTermsAndOwnsItsConsequent) {
    std::unique_ptr<Rule> original = makeRule(AdjustKind::LOWER, 42);
    original->addTerm(Connective::AND, &term(0, 7000));
    original->addTerm(Connective::OR, &term(1, 9000));
    original->evaluate();

    // The copy keeps the same antecedent set pointers, connectives, strength, action kind and
    // amount, but gets a consequent object of its own with an equal center.
    Rule copy(*original);
    EXPECT_EQ(copy.termCount(), 2);
    EXPECT_EQ(copy.term(0), &terms_[0]);
    EXPECT_EQ(copy.connective(1), Connective::OR);
    EXPECT_EQ(copy.strength(), 9000);
    EXPECT_EQ(copy.adjustKind(), AdjustKind::LOWER);
    EXPECT_EQ(copy.adjustAmount(), 42);
    ASSERT_NE(copy.consequent(), nullptr);
    EXPECT_NE(copy.consequent(), original->consequent());
    EXPECT_EQ(copy.consequent()->center(), original->consequent()->center());

    term(1, 100);  // the copy reads the same antecedent sets
    // 7000 OR 100 gives 7000 once the shared second set is lowered.
    EXPECT_EQ(copy.evaluate(), 7000);

    Rule& self = *original;
    // Copying a rule onto itself must leave its consequent in place.
    original->copyFrom(self);
    EXPECT_NE(original->consequent(), nullptr);

    // A rule may have no consequent; evaluate still returns the strength.
    Rule bare(nullptr);
    bare.addTerm(Connective::AND, &term(0, 300));
    EXPECT_EQ(bare.evaluate(), 300);  // no consequent to feed
    // copyFrom takes the source's missing consequent as well, leaving the target without one.
    original->copyFrom(bare);
    EXPECT_EQ(original->consequent(), nullptr);
}

}  // namespace
}  // namespace tavrel
