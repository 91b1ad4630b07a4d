/*
 * Compares two segments rule by rule: enabled rules are paired by position, each pair must match
 * in bytes, consequent and the shapes of the tested sets, and the gains of the outputs driven by
 * the rules of a must be equal.
 */
#include "adapt/SameComputation.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <vector>

#include "adapt/AdaptSegment.h"
#include "engine/FuzzySet.h"

namespace tavrel {

namespace {

// Indices of the enabled rules in table order; missing records are skipped.
std::vector<int16_t> enabledRules(const AdaptSegment& segment) {
    std::vector<int16_t> rules;
    for (int16_t r = 0; r < segment.ruleCount(); ++r) {
        const RuleRecord* record = segment.ruleRecordAt(r);
        if (record != nullptr && record->enabled) rules.push_back(r);
    }
    return rules;
}

// The antecedent set of a symbol on an input; null when none is built.
const FuzzySet* setOf(const AdaptSegment& segment, int16_t symbol, int16_t input) {
    for (int16_t j = 0; j < segment.setCount(); ++j) {
        const Segment::SetKey key = segment.setKey(j);
        // The first set built for this symbol on this input is taken.
        if (key.symbol == symbol && key.input == input) return &segment.antecedentSet(j);
    }
    return nullptr;
}

bool sameShape(const FuzzySet* a, const FuzzySet* b) {
    // A missing set on either side counts as different.
    return a != nullptr && b != nullptr && a->below() == b->below() && a->low() == b->low() &&
           a->high() == b->high() && a->above() == b->above() && a->truth() == b->truth() &&
           a->center() == b->center();
}

bool sameSymbol(const AdaptSegment& a, const AdaptSegment& b, int16_t symbol) {
    // A negative symbol means none and matches; a symbol outside either table does not.
    if (symbol < 0) return true;
    return symbol < a.symbolCount() && symbol < b.symbolCount() && a.symbolDef(symbol) == b.symbolDef(symbol);
}

// Rule ra of a and rule rb of b: equal bytes, consequents and sets tested.
bool sameRule(const AdaptSegment& a, int16_t ra, const AdaptSegment& b, int16_t rb) {
    const auto bytesA = a.ruleBytes(ra);
    const auto bytesB = b.ruleBytes(rb);
    if (!std::equal(bytesA.begin(), bytesA.end(), bytesB.begin(), bytesB.end())) return false;
    // Both records exist, since the indices come from enabledRules.
    const RuleRecord& x = *a.ruleRecordAt(ra);
    const RuleRecord& y = *b.ruleRecordAt(rb);
    if (x.relative != y.relative || x.adjustment != y.adjustment || x.outputVariable != y.outputVariable ||
        !sameSymbol(a, b, x.outputSymbol)) {
        return false;
    }
    for (int16_t i = 0; i < a.inputCount(); ++i) {
        const int16_t v = a.inputVariable(i);
        if (x.connective[v] == Connective::NONE) continue;
        // Only inputs the rule tests count; the symbol of a's rule is looked up in both segments,
        // at the same input number.
        if (!sameShape(setOf(a, x.symbol[v], i), setOf(b, x.symbol[v], i))) return false;
    }
    return true;
}

}  // namespace

bool computeAlike(const AdaptSegment& a, const AdaptSegment& b) {
    if (a.cycleTime() != b.cycleTime() || a.inputCount() != b.inputCount() ||
        a.outputCount() != b.outputCount()) {
        return false;
    }
    const std::vector<int16_t> rulesOfA = enabledRules(a);
    const std::vector<int16_t> rulesOfB = enabledRules(b);
    if (rulesOfA.size() != rulesOfB.size()) return false;
    // Output indices driven by the enabled rules of a, so gains of undriven outputs are not
    // compared.
    std::bitset<MAX_VARIABLES> driven;
    // Pairing by position makes rule order matter: the same rules in another order are not alike.
    for (std::size_t n = 0; n < rulesOfA.size(); ++n) {
        if (!sameRule(a, rulesOfA[n], b, rulesOfB[n])) return false;
        const int16_t v = a.ruleRecordAt(rulesOfA[n])->outputVariable;
        const int16_t k = v >= 0 ? a.variable(v).outputIndex : -1;
        if (k >= 0) driven.set(static_cast<std::size_t>(k));
    }
    for (int16_t k = 0; k < a.outputCount(); ++k) {
        if (driven.test(static_cast<std::size_t>(k)) && a.outputGain(k) != b.outputGain(k)) return false;
    }
    return true;
}

}  // namespace tavrel
