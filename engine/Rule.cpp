/*
 * Builds a rule's term slots and a compiled fold list, then evaluates the rule. addTerm records
 * each slot, and compileTerm appends the slots that take part in the fold, padding the list to
 * four entries with its first one. updateShortcut chooses a minimum of two or four entries when
 * the fold joins only by AND, a consequent exists and there is no relative action. Otherwise
 * evaluateInGeneral folds left to right and may move the consequent center. A copy shares the term
 * sets but clones the consequent.
 */
#include "engine/Rule.h"

#include <algorithm>
#include <utility>

namespace tavrel {

Rule::Rule(std::unique_ptr<FuzzySet> consequent, AdjustKind adjustKind, uint16_t adjustAmount)
    : consequent_(std::move(consequent)), adjustAmount_(adjustAmount), adjustKind_(adjustKind) {
    // With no terms yet, clear empties every slot.
    clear();
    updateShortcut();
}

Rule::Rule(const Rule& other) : adjustAmount_(other.adjustAmount_), adjustKind_(other.adjustKind_) {
    copyFrom(other);
}

void Rule::clear() {
    strength_ = 0;
    // Only slots past the term count are emptied, so terms already added survive a clear.
    for (int slot = termCount_; slot < MAX_TERMS; ++slot) {
        terms_[slot] = nullptr;
        connectives_[slot] = Connective::NONE;
    }
}

int16_t Rule::addTerm(Connective connective, const FuzzySet* term) {
    if (termCount_ >= MAX_TERMS) return -1;
    terms_[termCount_] = term;
    connectives_[termCount_] = term != nullptr ? connective : Connective::NONE;
    compileTerm(connectives_[termCount_], term);
    return termCount_++;
}

void Rule::compileTerm(Connective connective, const FuzzySet* term) {
    const bool first = foldCount_ == 0;
    if (connective == Connective::NONE) return;
    // The first folded term may carry any connective but NONE, such as SINGLE; later terms join
    // only by AND or OR.
    if (!first && connective != Connective::AND && connective != Connective::OR) return;
    folded_[foldCount_] = term;
    foldConnectives_[foldCount_] = connective;
    ++foldCount_;
    // Repeating the first entry leaves a minimum unchanged: degrees 7, 3 padded to 7, 3, 7, 7
    // still give 3.
    for (int i = foldCount_; i < PADDED_FOLD; ++i) folded_[i] = folded_[0];
    if (!first && connective == Connective::OR) foldHasOr_ = true;
    updateShortcut();
}

void Rule::updateShortcut() {
    shortcut_ = Shortcut::NONE;
    if (foldHasOr_ || consequent_ == nullptr || adjustKind_ != AdjustKind::NONE) return;
    if (foldCount_ >= 1 && foldCount_ <= 2) shortcut_ = Shortcut::MINIMUM_OF_TWO;
    if (foldCount_ >= 3 && foldCount_ <= PADDED_FOLD) shortcut_ = Shortcut::MINIMUM_OF_FOUR;
}

uint16_t Rule::evaluate() { return evaluateTerms(); }

uint16_t Rule::evaluateInGeneral() {
    strength_ = foldTerms();
    if (consequent_) {
        consequent_->setDegree(strength_);
        if (adjustKind_ != AdjustKind::NONE && strength_ > 0) adjustConsequent();
    }
    return strength_;
}

uint16_t Rule::foldTerms() const {
    // With nothing folded, the strength stays as it was, 0 after a clear.
    if (foldCount_ == 0) return strength_;
    uint16_t strength = folded_[0]->degree();
    for (int i = 1; i < foldCount_; ++i) {
        const uint16_t degree = folded_[i]->degree();
        strength = foldConnectives_[i] == Connective::AND ? std::min(strength, degree)
                                                          : std::max(strength, degree);
    }
    return strength;
}

void Rule::adjustConsequent() {
    if (adjustKind_ == AdjustKind::RAISE) {
        consequent_->raiseCenter(adjustAmount_);
    } else {
        consequent_->lowerCenter(adjustAmount_);
    }
}

void Rule::copyFrom(const Rule& other) {
    if (&other == this) return;
    terms_ = other.terms_;
    connectives_ = other.connectives_;
    termCount_ = other.termCount_;
    folded_ = other.folded_;
    foldConnectives_ = other.foldConnectives_;
    foldCount_ = other.foldCount_;
    foldHasOr_ = other.foldHasOr_;
    strength_ = other.strength_;
    adjustKind_ = other.adjustKind_;
    adjustAmount_ = other.adjustAmount_;
    // Each rule gets its own consequent, so one rule's center and degree changes never reach the
    // other.
    consequent_ = other.consequent_ ? std::make_unique<FuzzySet>(*other.consequent_) : nullptr;
    updateShortcut();
}

}  // namespace tavrel
