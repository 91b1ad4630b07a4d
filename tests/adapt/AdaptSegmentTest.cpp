/*
 * Tests AdaptSegment and InputSetGene: the byte rule table a segment is encoded to, rule checking
 * and validation, each breeding action chosen alone through the context's weights, input set
 * mutation and validation, reuse of spare candidates from the context's pool, and rule bases built
 * for the monitor. The fixture loads the CONTROLLER text, builds a parent AdaptSegment from it and
 * decodes the parent's rules. A FixedScore evaluator means that evaluating a bred child only sets
 * its score. Tests that draw at random use a fixed seed and repeat many rounds, so the bounds they
 * check must hold for every draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "adapt/AdaptContext.h"
#include "adapt/AdaptSegment.h"
#include "adapt/InputSetGene.h"
#include "engine/FuzzySet.h"
#include "engine/RuleBase.h"
#include "engine/ScaledValue.h"
#include "shell/monitor/Fzout.h"
#include "settings/Settings.h"
#include "shell/runcontrol/OffscreenShell.h"
#include "tests/adapt/CollectingChannel.h"
#include "tests/language/SegmentTestSupport.h"
#include "tests/support/CollectingMessageSink.h"

namespace tavrel {
namespace {

using Bytes = std::vector<uint8_t>;

// Three inputs, one output, four rules; rule 1 joins its terms with OR.
constexpr const char* CONTROLLER = R"(CTL
IN A (0, 10)
IN B (0, 10)
IN C (0, 10)
OUT Y (0, 10)
SYMBOL LOW OF A (0, 0, 2, 5)
SYMBOL HIGH OF A (5, 8, 10, 10)
SYMBOL LOW OF B (0, 0, 2, 5)
SYMBOL HIGH OF B (5, 8, 10, 10)
SYMBOL LOW OF C (0, 0, 2, 5)
SYMBOL SMALL OF Y (0, 0, 1, 3)
SYMBOL BIG OF Y (7, 9, 10, 10)
IF A IS LOW AND B IS LOW THEN Y IS SMALL
IF A IS HIGH OR C IS LOW THEN Y IS BIG
IF B IS HIGH THEN Y IS BIG
IF A IS LOW AND B IS HIGH AND C IS LOW THEN Y IS SMALL
END CTL
)";

// Scores every candidate 0.5 without running it.
class FixedScore final : public CandidateEvaluator {
public:
    // Marks the candidate evaluated with a score of 0.5 and counts the calls, so a test can check
    // how many children breeding evaluated.
    void evaluateCandidate(AdaptSegment& candidate) override {
        candidate.setEvaluated(true);
        candidate.setScore(0.5f);
        ++evaluations;
    }
    // No mate is ever offered.
    AdaptSegment* chooseSegmentMate() override { return nullptr; }
    int evaluations = 0;
};

// Everything a copy takes from its parent or starts afresh, as text.
std::string stateOf(const AdaptSegment& s) {
    // The text covers header fields, the byte table, each rule record, each antecedent set, each
    // output's gain and rule base, and each variable's current, previous and changed values, so
    // two equal strings mean two segments alike in all of these.
    std::ostringstream out;
    out << "cycle " << s.cycleTime() << " rules " << s.ruleCount() << " generation " << s.generation()
        << " score " << s.score() << " evaluated " << s.evaluated() << " method " << int(s.method()) << " sub "
        << s.sub() << " positions " << s.pos1() << ',' << s.pos2() << " ready " << s.ready() << " initialized "
        << s.initialized() << " enabled " << s.enabled() << " lineage " << s.lineage() << " action "
        << int(s.action()) << " from " << s.fromRule() << " set " << s.inputSetIndex() << " values "
        << s.oldValue() << ',' << s.newValue() << " mode " << int(s.displayMode()) << " views "
        << s.outputViewCount() << " laid out " << s.laidOut() << "\nbytes";
    for (const uint8_t b : s.bytes()) out << ' ' << int(b);
    for (int16_t r = 0; r < s.ruleCount(); ++r) {
        const RuleRecord& record = *s.ruleRecordAt(r);
        out << "\nrule " << r << ": " << record.enabled << record.shown << ' ' << record.outputVariable << ' '
            << record.outputSymbol << ' ' << record.indexInRuleBase;
        for (int16_t v = 0; v < s.variableCount(); ++v)
            out << ' ' << record.symbol[v] << '/' << int(record.connective[v]);
    }
    for (int16_t j = 0; j < s.setCount(); ++j) {
        const FuzzySet& set = s.antecedentSet(j);
        out << "\nset " << j << " of " << s.setKey(j).symbol << ',' << s.setKey(j).input << ": " << set.below()
            << ' ' << set.low() << ' ' << set.high() << ' ' << set.above() << ' ' << set.truth() << ' '
            << set.center() << ' ' << set.degree();
    }
    for (int16_t k = 0; k < s.outputCount(); ++k) {
        out << "\noutput " << k << ": gain " << s.outputGain(k);
        // An output without a rule base adds only its gain to the text.
        if (const RuleBase* base = s.ruleBase(k)) {
            out << " rules " << base->ruleCount() << " value " << s.output(k)->current();
            for (int16_t n = 0; n < base->ruleCount(); ++n) {
                const FuzzySet& then = *base->rule(n)->consequent();
                out << " [" << then.below() << ' ' << then.low() << ' ' << then.high() << ' ' << then.above()
                    << ' ' << then.center() << ' ' << base->rule(n)->strength() << ']';
            }
        }
    }
    for (int16_t v = 0; v < s.variableCount(); ++v) {
        const ScaledValue& value = *s.variable(v).value;
        out << "\nvariable " << v << ": " << value.current() << ' ' << value.previous() << ' ' << value.changed();
    }
    // Four system variables are read by name through a non-const segment, which is why const_cast
    // is applied to s.
    for (const char* name : {"DELTA_TIME", "CLOCK", "TIME", "DATE"})
        out << '\n' << name << ' ' << const_cast<AdaptSegment&>(s).systemVariables().find(name)->value;
    return out.str();
}

struct AdaptSegmentTest : ::testing::Test {
    // The evaluator is set in the context before the parent is made from the loaded segment. The
    // parent's rules are decoded at once, so tests start with its rule records and rule bases in
    // place.
    AdaptSegmentTest() {
        context.evaluator = &evaluator;
        parent = std::make_unique<AdaptSegment>(*loaded, context);
        parent->decodeRules(true);
    }

    // Only this action is drawn.
    void onlyAction(AdaptAction action) {
        // Giving every drawn action a weight of zero except one makes breeding pick that action,
        // unless it has nothing to work on (see AnActionWithNothingToWorkOnIsLeftOut).
        for (int a = 0; a < DRAWN_ACTION_COUNT; ++a) context.actionWeights.set(a, a == int(action) ? 1 : 0);
    }

    // Empties the pool of spare candidates of the loaded segment's copies.
    void takeEverySpare() {
        // take returns null once no spare of this lineage is left; spares of other lineages stay
        // in the pool.
        while (context.spareCandidates.take(parent->lineage()) != nullptr) {
        }
    }

    // A few cycles with inputs that change.
    static void runCycles(AdaptSegment& s) {
        for (int n = 0; n < 4; ++n) {
            // Input i gets 2n+i on cycle n: 0, 1, 2 on the first cycle and 6, 7, 8 on the last, so
            // every input changes on every cycle.
            for (int16_t i = 0; i < s.inputCount(); ++i) s.input(i)->assign(static_cast<float>(2 * n + i));
            s.runCycle(0.1f);
        }
    }

    // Members are built in declaration order: context needs random, the screen's monitor and
    // channel, and the constructor then uses context and evaluator.
    testing::LoadedSegment loaded = testing::loadSegment(CONTROLLER);
    RandomGenerator random{2024};
    testing::CollectingChannel channel;
    testing::CollectingMessageSink console;
    Settings settings;
    OffscreenShell screen{console, settings};
    AdaptContext context{random, screen.monitor(), &channel};
    FixedScore evaluator;
    std::unique_ptr<AdaptSegment> parent;
};

TEST_F(AdaptSegmentTest, RuleTableHasOneBytePerInputAndTheOutputWith255ForNoTerm) {
    ASSERT_TRUE(loaded.loaded);
    // Symbols are numbered in declaration order, from LOW of A as 0 to BIG of Y as 6. Rule 0 (A
    // LOW and B LOW, then Y SMALL) becomes 0, 2, 255, 5, and rule 2 (only B HIGH, then Y BIG)
    // becomes 255, 3, 255, 6.
    const Bytes expected{0, 2, 255, 5, 1, 255, 4, 6, 255, 3, 255, 6, 0, 3, 4, 5};
    const auto table = parent->bytes();
    EXPECT_EQ(Bytes(table.begin(), table.end()), expected);
}

TEST_F(AdaptSegmentTest, TermsJoinedByOrComeBackJoinedByAnd) {
    // connective[v] belongs to variable v's term, so rule 1's OR is stored on C's term.
    ASSERT_EQ(loaded->ruleRecordAt(1)->connective[2], Connective::OR);
    // The byte table holds only symbol numbers, so the clone's rule records are rebuilt from bytes
    // without any connective.
    const auto child = parent->cloneSegment();
    ASSERT_TRUE(child->decodeRules(true));
    const RuleRecord& rule = *child->ruleRecordAt(1);
    EXPECT_EQ(rule.connective[0], Connective::AND);
    // B has no term in rule 1, so its connective is NONE.
    EXPECT_EQ(rule.connective[1], Connective::NONE);
    EXPECT_EQ(rule.connective[2], Connective::AND);
    EXPECT_TRUE(child->ready());
}

TEST_F(AdaptSegmentTest, CheckRule) {
    // Y is the fourth variable, index 3, after A, B and C.
    const int16_t y = 3;
    const struct {
        Bytes rule;
        int16_t output;
        bool valid;
        Bytes after;
    } cases[] = {
        {{0, 2, 255, 5}, y, true, {0, 2, 255, 5}},
        {{1, 255, 4, 6}, y, true, {1, 255, 4, 6}},
        {{2, 2, 255, 5}, y, false, {}},     // a symbol of B on input A
        {{0, 2, 255, 0}, y, false, {}},     // a symbol of A as output
        {{0, 50, 255, 5}, y, false, {}},    // no such symbol
        {{0, 200, 255, 5}, y, true, {0, 255, 255, 5}},  // any byte of 128 and up: no term
        {{0, 2, 255, 255}, y, false, {}},   // no output symbol
        {{0, 2, 255, 5}, 0, false, {}},     // the rule's output is another variable
    };
    for (const auto& c : cases) {
        // checkRule may rewrite the rule in place, so each case works on its own copy; the
        // rewritten bytes are compared only for valid rules.
        Bytes rule = c.rule;
        EXPECT_EQ(parent->checkRule(rule, c.output), c.valid) << ::testing::PrintToString(c.rule);
        if (c.valid) {
            EXPECT_EQ(rule, c.after) << ::testing::PrintToString(c.rule);
        }
    }
}

TEST_F(AdaptSegmentTest, MaximumRuleCountFailsValidation) {
    // With four rules the segment passes while maxRules is at least four, and fails when the limit
    // is three.
    EXPECT_TRUE(parent->validate());
    context.maxRules = 3;
    EXPECT_FALSE(parent->validate());
    context.maxRules = 4;
    EXPECT_TRUE(parent->validate());
}

TEST_F(AdaptSegmentTest, PerturbWithinStaysWithinItsBoundsAndEnds) {
    const struct {
        float x, upper, lower, low, high;
    } cases[] = {
        {0.04f, 0.5f, 0.03f, 0.03f, 0.06f},
        {1.0f, 3.0f, 0.1f, 0.5f, 1.5f},
        {2.0f, 0.5f, 0.03f, 0.5f, 0.5f},  // nothing within reach: held at the bound
        {0.0f, 1.0f, 0.5f, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 200; ++round) {
            // Each case draws 200 times. Where low equals high (x of 2 above an upper of 0.5, or x
            // of 0 below a lower of 0.5), every draw must give that one value.
            const float v = AdaptSegment::perturbWithin(context, c.x, c.upper, c.lower);
            ASSERT_GE(v, c.low) << c.x;
            ASSERT_LE(v, c.high) << c.x;
        }
    }
}

TEST_F(AdaptSegmentTest, AlteredGainBelowATenthStartsFromOne) {
    onlyAction(AdaptAction::ALTER_OUTPUT_GAIN);
    // A gain of 0.05 is below a tenth, so the change starts from 1.0. The new gain, between 0.5
    // and 1.5, must appear both on the segment and in its rule base.
    parent->setOutputGain(0, 0.05f);
    const auto child = AdaptSegment::breedSegment(*parent);
    EXPECT_EQ(child->oldValue(), 1.0f);
    EXPECT_GE(child->newValue(), 0.5f);
    EXPECT_LE(child->newValue(), 1.5f);
    EXPECT_EQ(child->outputGain(0), child->newValue());
    EXPECT_EQ(child->ruleBase(0)->gain(), child->newValue());
    EXPECT_NE(child->changeText().find(" For output Y "), std::string::npos) << child->changeText();
    EXPECT_EQ(child->methodName(), "ALTER_OUTPUT_GAIN.");
}

TEST_F(AdaptSegmentTest, DispatchingTheSameRuleTwiceRestoresIt) {
    onlyAction(AdaptAction::DISPATCH_RULE);
    const auto child = AdaptSegment::breedSegment(*parent);
    // pos1 names the rule that the action switched off.
    const int16_t rule = child->pos1();
    EXPECT_FALSE(child->ruleRecordAt(rule)->enabled);
    EXPECT_NE(child->changeText().find("Disabled rule"), std::string::npos) << child->changeText();
    // The child is bred again until the same rule is drawn; that grandchild must have the rule
    // enabled, and the test ends there.
    for (int round = 0; round < 100; ++round) {
        const auto grandchild = AdaptSegment::breedSegment(*child);
        if (grandchild->pos1() != rule) continue;
        EXPECT_TRUE(grandchild->ruleRecordAt(rule)->enabled);
        return;
    }
    FAIL() << "rule " << rule << " never drawn again";
}

TEST_F(AdaptSegmentTest, CycleTimeChangesWithinTheLimits) {
    onlyAction(AdaptAction::ALTER_CYCLE_TIME);
    parent->setCycleTime(0.04f);
    for (int round = 0; round < 50; ++round) {
        const auto child = AdaptSegment::breedSegment(*parent);
        // Starting from 0.04, the new cycle time stays between 0.03 and 0.06 in every round, and
        // each child is one generation past its parent.
        EXPECT_GE(child->cycleTime(), 0.03f);
        EXPECT_LE(child->cycleTime(), 0.06f);
        EXPECT_EQ(child->generation(), parent->generation() + 1);
    }
}

TEST_F(AdaptSegmentTest, ChangedRulesNameTheirPositions) {
    onlyAction(AdaptAction::CHANGE_RULES);
    const struct {
        GeneString::Mutation variant;
        std::size_t positions;
    } cases[] = {{GeneString::TWO_POINT_SWAP, 2}, {GeneString::ONE_POINT_MUTATE, 1}};
    for (const auto& c : cases) {
        // Of the four mutation variants, only the one under test has weight.
        for (int v = 0; v < 4; ++v) context.mutationWeights.set(v, v == c.variant ? 1 : 0);
        const auto child = AdaptSegment::breedSegment(*parent);
        const std::string text = child->changeText();
        std::size_t found = 0;
        // Each ":(" in the change text marks one changed position: two for a swap and one for a
        // point mutation.
        for (auto at = text.find(":("); at != std::string::npos; at = text.find(":(", at + 1)) ++found;
        // A child that came out as a plain clone changed nothing and is not checked.
        if (child->method() == GeneString::CLONE) continue;
        EXPECT_EQ(found, c.positions) << text;
        EXPECT_EQ(child->methodName(), std::string("CHANGE_RULES.") + GeneString::mutationName(c.variant));
        EXPECT_NE(text.find("Rule# "), std::string::npos);
    }
}

TEST_F(AdaptSegmentTest, AddedRuleIsAppendedAndNamed) {
    onlyAction(AdaptAction::ADD_NEW_RULE);
    const auto child = AdaptSegment::breedSegment(*parent);
    // An added rule adds one byte per input plus one for the output. Four rules of four bytes make
    // 16, and five make 20; the new rule takes index 4, after rules 0 to 3.
    EXPECT_EQ(child->ruleCount(), 5);
    EXPECT_EQ(child->length(), 20);
    const std::string expected = "    Added rule 4 for Y  from " + std::to_string(child->fromRule());
    EXPECT_EQ(child->changeText(), expected);
    EXPECT_EQ(child->methodName().rfind("ADD_NEW_RULE.", 0), 0u);
    // Breeding evaluated exactly one child, the one returned.
    EXPECT_EQ(evaluator.evaluations, 1);
}

TEST_F(AdaptSegmentTest, AnActionWithNothingToWorkOnIsLeftOut) {
    // A segment whose rule table is empty: no rule to dispatch.
    parent->setRuleCount(0);
    parent->replaceRuleTable({});
    onlyAction(AdaptAction::DISPATCH_RULE);
    // ALTER_CYCLE_TIME is the only other weighted action, so every round must end on it once the
    // dispatch is skipped.
    context.actionWeights.set(int(AdaptAction::ALTER_CYCLE_TIME), 1);
    for (int round = 0; round < 10; ++round) {
        const auto child = AdaptSegment::breedSegment(*parent);
        EXPECT_EQ(child->methodName(), "ALTER_CYCLE_TIME.");
    }
    // The skipped action is reported on the channel by name.
    EXPECT_NE(std::find(channel.lines.begin(), channel.lines.end(), "DISPATCH_RULE. skipped: nothing to change"),
              channel.lines.end());

    // With no action left the candidate is a plain copy.
    onlyAction(AdaptAction::DISPATCH_RULE);
    const auto copy = AdaptSegment::breedSegment(*parent);
    EXPECT_EQ(copy->methodName(), "CHANGE_RULES.CLONE");
    EXPECT_EQ(copy->length(), 0);
}

TEST_F(AdaptSegmentTest, AdjustedInputSetReshapesTheSetAndItsSymbol) {
    onlyAction(AdaptAction::ADJUST_INPUT_SET);
    for (int round = 0; round < 30; ++round) {
        const auto child = AdaptSegment::breedSegment(*parent);
        ASSERT_NE(child->bredSet(), nullptr);
        const FuzzySet& set = child->antecedentSet(child->inputSetIndex());
        using P = InputSetGene::Point;
        // The set takes the bred gene's BELOW and ABOVE points, and the symbol definition holds
        // BELOW decoded back through the set's value, so the set and its symbol agree.
        EXPECT_EQ(set.below(), child->bredSet()->point(P::BELOW));
        EXPECT_EQ(set.above(), child->bredSet()->point(P::ABOVE));
        const SymbolDef& def = child->symbolDef(child->setKey(child->inputSetIndex()).symbol);
        EXPECT_FLOAT_EQ(def.below, set.value()->decode(set.below()));
        EXPECT_EQ(child->methodName().rfind("ADJUST_INPUT_SET.", 0), 0u);
        EXPECT_NE(child->changeText().find("Mutated set "), std::string::npos);
    }
}

TEST_F(AdaptSegmentTest, ChangeTruthNeverRaisesATruthAboveOne) {
    // Of the six input set methods, only CHANGE_TRUTH is weighted.
    for (int m = 0; m < 6; ++m) context.inputSetWeights.set(m, m == InputSetGene::CHANGE_TRUTH ? 1 : 0);
    for (int round = 0; round < 100; ++round) {
        InputSetGene gene(*parent, 0, 1.0f);
        // A fresh gene starts at 50000, so no bred child may exceed its parent's truth.
        ASSERT_EQ(gene.truth(), 50000);
        int16_t counter = 0;
        const auto child = gene.breed(counter);
        EXPECT_LE(static_cast<const InputSetGene&>(*child).truth(), 50000);
        EXPECT_EQ(child->methodName(), "CHANGE_TRUTH");
    }
}

TEST_F(AdaptSegmentTest, AWrappedSetNeverGetsTheOwnMethods) {
    // Only methods 2 to 5 are weighted; the wrapped set must refuse each of them.
    for (int m = 0; m < 6; ++m) context.inputSetWeights.set(m, m >= 2 ? 1 : 0);
    parent->reshapeSet(0, 30000, 31000, 2000, 3000, 50000, 0);
    ASSERT_TRUE(parent->antecedentSet(0).wraps());
    InputSetGene gene(*parent, 0, 0.5f);
    int16_t counter = 0;
    const auto child = gene.breed(counter);
    // Every attempt became another breed call until the copy was made.
    EXPECT_EQ(counter, GeneString::MAX_BREED_CALLS);
    // The copy that ends the attempts is named BROADEN_RESTRICT and carries the gene's bytes
    // unchanged.
    EXPECT_EQ(child->methodName(), "BROADEN_RESTRICT");
    EXPECT_TRUE(child->sameBytes(gene));
}

TEST_F(AdaptSegmentTest, InputSetValidation) {
    const struct {
        uint16_t below, low, high, above;
        bool valid;
    } cases[] = {
        {0, 100, 200, 300, true},   {0, 100, 100, 300, true},  {200, 100, 300, 400, false},
        {0, 100, 400, 300, false},  {0, 300, 200, 400, false}, {0, 100, 200, 40000, false},
    };
    // Only cases with BELOW ≤ LOW ≤ HIGH ≤ ABOVE pass, equal LOW and HIGH included; the last case
    // is in order, yet it fails with ABOVE at 40000.
    for (const auto& c : cases) {
        // Each case starts from a fresh gene of set 0.
        InputSetGene gene(*parent, 0, 0.5f);
        using P = InputSetGene::Point;
        gene.setPoint(P::BELOW, c.below);
        gene.setPoint(P::LOW, c.low);
        gene.setPoint(P::HIGH, c.high);
        gene.setPoint(P::ABOVE, c.above);
        EXPECT_EQ(gene.validate(), c.valid) << c.below << " " << c.low << " " << c.high << " " << c.above;
    }
}

TEST_F(AdaptSegmentTest, ASpareCandidateBecomesWhatAFreshCopyWouldBe) {
    // Parents with a history: an added rule, a reshaped set, a changed cycle
    // time, gain and values; and the loaded segment's copy.
    onlyAction(AdaptAction::ADD_NEW_RULE);
    const auto grown = AdaptSegment::breedSegment(*parent);
    onlyAction(AdaptAction::ADJUST_INPUT_SET);
    const auto reshaped = AdaptSegment::breedSegment(*grown);
    // The cycle time, gain and run values set here must not carry into copies made later.
    reshaped->setCycleTime(0.2f);
    reshaped->setOutputGain(0, 1.7f);
    reshaped->decodeRules(true);
    runCycles(*reshaped);

    // A spare with fewer rules than its next parent, then one with more.
    for (AdaptSegment* from : {reshaped.get(), parent.get()}) {
        takeEverySpare();
        // The spare is cloned from the other parent and run, so its table size and values differ
        // from what a fresh copy of from would have.
        auto spare = (from == parent.get() ? reshaped : parent)->cloneSegment();
        spare->decodeRules(true);
        runCycles(*spare);
        const AdaptSegment* spareAddress = spare.get();
        context.spareCandidates.keep(std::move(spare));

        const auto reused = from->cloneSegment();
        // cloneSegment hands back the pooled spare of the same lineage instead of making a new
        // object.
        ASSERT_EQ(reused.get(), spareAddress);
        const auto twin = from->cloneSegment();  // the pool is empty: a new object
        ASSERT_NE(twin.get(), spareAddress);
        // Equal text right after copying, and again after the same decoding and cycles, shows that
        // the reused object kept nothing of its past.
        EXPECT_EQ(stateOf(*reused), stateOf(*twin)) << "from " << from->ruleCount() << " rules";
        reused->decodeRules(true);
        twin->decodeRules(true);
        runCycles(*reused);
        runCycles(*twin);
        EXPECT_EQ(stateOf(*reused), stateOf(*twin)) << "from " << from->ruleCount() << " rules";
    }
}

TEST_F(AdaptSegmentTest, SparesServeOnlyCopiesOfTheSameLoadedSegmentAndAreFew) {
    takeEverySpare();
    // A second AdaptSegment made from the same loaded segment gets a lineage of its own.
    auto other = std::make_unique<AdaptSegment>(*loaded, context);
    EXPECT_NE(other->lineage(), parent->lineage());
    context.spareCandidates.keep(std::move(other));
    const auto copy = parent->cloneSegment();
    // Cloning the parent left the other lineage's spare in the pool.
    EXPECT_EQ(context.spareCandidates.size(), 1u);
    // Keeping more than CAPACITY spares leaves the pool at CAPACITY.
    for (std::size_t n = 0; n < CandidatePool::CAPACITY + 2; ++n)
        context.spareCandidates.keep(std::make_unique<AdaptSegment>(*loaded, context));
    EXPECT_EQ(context.spareCandidates.size(), CandidatePool::CAPACITY);
}

TEST_F(AdaptSegmentTest, OnlyCandidatesOnTheScreenBuildRuleBasesTheMonitorDraws) {
    onlyAction(AdaptAction::ALTER_CYCLE_TIME);
    for (const bool displayed : {true, false}) {
        // displayRules decides whether a child gets an Fzout for its output; a rule base is built
        // either way.
        context.displayRules = displayed;
        const auto child = AdaptSegment::breedSegment(*parent);
        ASSERT_NE(child->ruleBase(0), nullptr);
        EXPECT_EQ(child->fzout(0) != nullptr, displayed);
        child->setDisplayMode(DisplayMode::DISPLAY_WHOLE);
        child->layout({0, 6, 100, 95});
        child->update(0.0);
        // After layout and update, only a displayed child has an output view.
        EXPECT_EQ(child->outputViewCount(), displayed ? 1 : 0);
    }
}

TEST_F(AdaptSegmentTest, ThenSetsFollowAChangedSymbolAtTheNextCompile) {
    // Compares each record's THEN set in the output's rule base with a set freshly built from that
    // record's output symbol.
    auto thenShapesMatch = [](AdaptSegment& s) {
        const RuleBase& base = *s.ruleBase(0);
        for (int16_t r = 0; r < s.ruleCount(); ++r) {
            const RuleRecord& record = *s.ruleRecordAt(r);
            const FuzzySet& then = *base.rule(record.indexInRuleBase)->consequent();
            const auto built = s.buildSet(record.outputSymbol, s.output(0));
            if (then.below() != built->below() || then.low() != built->low() || then.high() != built->high() ||
                then.above() != built->above() || then.center() != built->center())
                return false;
        }
        return true;
    };
    EXPECT_TRUE(thenShapesMatch(*parent));
    const int16_t small = parent->findSymbol("SMALL ");
    ASSERT_GE(small, 0);
    // Widening SMALL changes only the symbol definition; the THEN sets take the new shape once
    // decodeRules compiles again.
    parent->symbolDef(small).high = 2.0f;
    parent->symbolDef(small).above = 6.0f;
    parent->decodeRules(true);
    EXPECT_TRUE(thenShapesMatch(*parent));
    // The first rule's THEN set now ends at 6.0, encoded on Y's scale.
    EXPECT_EQ(parent->ruleBase(0)->rule(0)->consequent()->above(), parent->output(0)->encode(6.0f));
}

}  // namespace
}  // namespace tavrel
