#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "engine/FuzzySet.h"

namespace tavrel {

// How a term combines with the strength folded so far.
enum class Connective : uint8_t {
    AND = 0,     // minimum
    OR = 1,      // maximum
    SINGLE = 2,  // written for the only term of a one-term rule; combines nothing
    NONE = 3,    // empty slot, skipped
};

// Relative action of a rule: moves its consequent center from the output's
// current value each time the rule fires.
enum class AdjustKind : uint8_t { NONE = 0, RAISE = 1, LOWER = 2 };

// IF terms THEN consequent. The terms are antecedent sets shared with other
// rules (not owned); the consequent set lies on the output and is owned.
class Rule {
public:
    static constexpr int MAX_TERMS = 20;

    explicit Rule(std::unique_ptr<FuzzySet> consequent, AdjustKind adjustKind = AdjustKind::NONE,
                  uint16_t adjustAmount = 0);
    // Shares the other rule's terms and owns a copy of its consequent.
    Rule(const Rule& other);
    Rule& operator=(const Rule&) = delete;
    virtual ~Rule() = default;

    // Strength 0; every unused slot empty.
    virtual void clear();
    // Slot index of the new term, or -1 when all slots are in use. A null
    // term makes an empty slot whatever the connective.
    virtual int16_t addTerm(Connective connective, const FuzzySet* term);
    // Folds the terms' degrees left to right (AND minimum, OR maximum), gives
    // the strength to the consequent and moves its center for a relative action.
    virtual uint16_t evaluate();
    void copyFrom(const Rule& other);

    FuzzySet* consequent() const { return consequent_.get(); }
    const FuzzySet* term(int slot) const { return terms_[slot]; }
    Connective connective(int slot) const { return connectives_[slot]; }
    int16_t termCount() const { return termCount_; }
    uint16_t strength() const { return strength_; }
    AdjustKind adjustKind() const { return adjustKind_; }
    uint16_t adjustAmount() const { return adjustAmount_; }

private:
    // What Rule::evaluate does, without the virtual call; for a rule base that
    // knows the rule is a plain Rule.
    friend class RuleBase;
    inline uint16_t evaluateTerms();

    uint16_t evaluateInGeneral();
    uint16_t foldTerms() const;
    void adjustConsequent();
    void compileTerm(Connective connective, const FuzzySet* term);
    void updateShortcut();

    // How evaluateTerms folds: the common rule (terms joined by AND only, a
    // consequent, no relative action) of up to two or four terms, or in general.
    enum class Shortcut : uint8_t { NONE, MINIMUM_OF_TWO, MINIMUM_OF_FOUR };
    static constexpr int PADDED_FOLD = 4;

    // Ordered so that evaluating a short rule reads a single cache line.
    std::unique_ptr<FuzzySet> consequent_;
    uint16_t strength_ = 0;
    uint16_t adjustAmount_;
    AdjustKind adjustKind_;
    // The slots the fold reads, compiled by addTerm: the first slot that is
    // not empty, then every later AND or OR slot (other connectives change
    // nothing). Entries past the count up to the fourth repeat the first.
    int8_t foldCount_ = 0;
    bool foldHasOr_ = false;
    Shortcut shortcut_ = Shortcut::NONE;
    std::array<const FuzzySet*, MAX_TERMS> folded_{};
    std::array<Connective, MAX_TERMS> foldConnectives_{};
    // The slots as added.
    int16_t termCount_ = 0;
    std::array<Connective, MAX_TERMS> connectives_{};
    std::array<const FuzzySet*, MAX_TERMS> terms_{};
};

inline uint16_t Rule::evaluateTerms() {
    // The folded terms are padded with the first one up to four, which leaves
    // a minimum unchanged.
    const auto degree = [this](int i) { return folded_[i]->degree(); };
    if (shortcut_ == Shortcut::NONE) return evaluateInGeneral();
    uint16_t strength = std::min(degree(0), degree(1));
    if (shortcut_ == Shortcut::MINIMUM_OF_FOUR) {
        strength = std::min(strength, std::min(degree(2), degree(3)));
    }
    strength_ = strength;
    consequent_->setDegree(strength);
    return strength;
}

}  // namespace tavrel
