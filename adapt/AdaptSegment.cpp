/*
 * A segment that is also a gene string. Its rules are encoded as a byte table with one row per
 * rule: one byte per input, then the output symbol. Breeding draws a weighted action, then builds
 * a child in one of three ways: it breeds the whole table, appends a bred rule row, or clones the
 * parent and changes one rule, the cycle time or an output gain. evaluate decodes the bytes back
 * into rule records and recompiles them, reshapes an input set when that is the action, and hands
 * the candidate to the context's evaluator for its score. Candidates are recycled through the
 * context's spare pool, keyed by lineage. Display flags live in the shared context, so every
 * candidate decoded later shows the same rules and outputs.
 */
#include "adapt/AdaptSegment.h"

#include <algorithm>

#include "adapt/AdaptContext.h"
#include "adapt/InputSetGene.h"
#include "adapt/RuleGene.h"
#include "engine/FuzzySet.h"
#include "engine/RuleBase.h"
#include "engine/ScaledValue.h"

namespace tavrel {

namespace {

// Marks an input without a term; read back as int8_t it is -1, so decodeRules and checkRule see it
// as negative.
constexpr uint8_t NO_TERM = 255;
// Draws perturbWithin makes before it clamps the last one into range.
constexpr int PERTURB_TRIES = 100;
// Bounds of an output gain under ALTER_OUTPUT_GAIN; a parent gain below MIN_GAIN restarts from
// 1.0.
constexpr float MIN_GAIN = 0.1f;
constexpr float MAX_GAIN = 3.0f;

// Text longer than the 160-byte buffer is truncated by snprintf.
std::string formatted(const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

// Building from a plain segment overwrites the context's shared display flags with this source's
// rule and output views, so every candidate decoded later shows them.
AdaptSegment::AdaptSegment(const Segment& source, AdaptContext& context)
    : DisplaySegment(source, source.messageSink(), context.screen),
      GeneString(context, {}),
      context_(&context),
      lineage_(context.spareCandidates.newLineage()),
      action_(context.actionType) {
    encodeRules();
    // Cleared first so that flags past ruleCount_ left over from an earlier segment are off.
    context.ruleDisplayFlags.fill(0);
    for (int16_t r = 0; r < ruleCount_ && r < MAX_RULE_FLAGS; ++r) {
        const RuleRecord* record = ruleRecordAt(r);
        context.ruleDisplayFlags[r] = record != nullptr && record->shown ? 1 : 0;
    }
    // A source that is not a DisplaySegment leaves every output view off and the display mode
    // unchanged.
    const auto* shown = dynamic_cast<const DisplaySegment*>(&source);
    for (int16_t k = 0; k < MAX_VARIABLES; ++k) {
        context.outputDisplayFlags[k] = shown != nullptr && shown->outputView(k) ? 1 : 0;
    }
    if (shown != nullptr) setDisplayMode(shown->displayMode());
}

// The action is taken from the context's current actionType, not from the source's, so a child
// records the action being bred.
AdaptSegment::AdaptSegment(const AdaptSegment& source)
    : DisplaySegment(source, source.messageSink(), source.context_->screen),
      GeneString(source),
      context_(source.context_) {
    copyCandidateState(source);
}

AdaptSegment::~AdaptSegment() = default;

// Reuses a spare. The segment part is reassigned and its display reset before the gene bytes and
// candidate state are copied over it.
void AdaptSegment::becomeCopyOf(const AdaptSegment& source) {
    reassignFrom(source);
    resetDisplay();
    GeneString::becomeCopyOf(source);
    copyCandidateState(source);
}

// Per-breeding results (old and new values, added rule name, mate and bred genes) are cleared.
// Lineage, source rule, set index and gains carry over.
void AdaptSegment::copyCandidateState(const AdaptSegment& source) {
    context_ = source.context_;
    lineage_ = source.lineage_;
    action_ = source.context_->actionType;
    oldValue_ = 0.0f;
    newValue_ = 0.0f;
    fromRule_ = source.fromRule_;
    inputSetIndex_ = source.inputSetIndex_;
    addedRuleName_.clear();
    mateRule_.reset();
    bredSet_.reset();
    mateSet_.reset();
    outputGains_ = source.outputGains_;
}

// Rule bases are dropped here; evaluate's decodeRules compiles them again after becomeCopyOf.
void AdaptSegment::becomeSpare() {
    resetDisplay();
    dropRuleBases();
}

// A child that is not an AdaptSegment is destroyed with the unique_ptr. An AdaptSegment is
// released and rewrapped, so the spare pool takes ownership without a second delete.
void AdaptSegment::discard(std::unique_ptr<GeneString> child) {
    auto* candidate = dynamic_cast<AdaptSegment*>(child.get());
    if (candidate == nullptr) return;
    static_cast<void>(child.release());
    context_->spareCandidates.keep(std::unique_ptr<AdaptSegment>(candidate));
}

std::unique_ptr<GeneString> AdaptSegment::clone() const { return cloneSegment(); }

// Takes a spare of the same lineage and overwrites it; only when none is kept does it allocate a
// copy.
std::unique_ptr<AdaptSegment> AdaptSegment::cloneSegment() const {
    std::unique_ptr<AdaptSegment> copy = context_->spareCandidates.take(lineage_);
    if (copy == nullptr) return std::unique_ptr<AdaptSegment>(new AdaptSegment(*this));
    copy->becomeCopyOf(*this);
    return copy;
}

// Compiled rule bases draw themselves only when the context asks for displayed rules.
std::unique_ptr<RuleBase> AdaptSegment::makeRuleBase(ScaledValue* output, std::unique_ptr<Rule> first) {
    if (context_->displayRules) return DisplaySegment::makeRuleBase(output, std::move(first));
    return Segment::makeRuleBase(output, std::move(first));
}

// Row rule of the table; e.g. with a width of 3, rule 2 is bytes 6 to 8.
std::span<const uint8_t> AdaptSegment::ruleBytes(int16_t rule) const {
    return bytes().subspan(static_cast<std::size_t>(rule) * ruleWidth(), ruleWidth());
}

// Each row holds inputCount_ bytes, then the output symbol's low byte. Example: two inputs, the
// first without a term and the second with symbol 5, output symbol 9, give the row {255, 5, 9}.
// Encoding stops at the first missing record.
void AdaptSegment::encodeRules() {
    std::vector<uint8_t> table;
    table.reserve(static_cast<std::size_t>(std::max<int16_t>(ruleCount_, 0)) * ruleWidth());
    for (int16_t r = 0; r < ruleCount_; ++r) {
        const RuleRecord* record = ruleRecordAt(r);
        if (record == nullptr) break;
        for (int16_t i = 0; i < inputCount_; ++i) {
            const int16_t v = inputVariable(i);
            table.push_back(record->connective[v] == Connective::NONE
                                ? NO_TERM
                                : static_cast<uint8_t>(record->symbol[v] & 0xff));
        }
        table.push_back(static_cast<uint8_t>(record->outputSymbol & 0xff));
    }
    // The new table resets the breeding positions: origin rule, input set and mate genes.
    replaceBytes(table);
    fromRule_ = 0;
    inputSetIndex_ = 0;
    mateRule_.reset();
    bredSet_.reset();
    mateSet_.reset();
    // Gene-string breeding of the whole table uses the context's rule-table method weights.
    setMethodWeights(&context_->ruleTableWeights);
    // Filled with 1.0 first so outputs past outputCount_ keep a neutral gain.
    outputGains_.fill(1.0f);
    for (int16_t k = 0; k < outputCount_; ++k) outputGains_[k] = declaredGain(k);
}

// The rule count comes from length / width truncated; e.g. 10 bytes at width 3 give 3 rules, and
// the last byte is ignored. Rows beyond the existing records get new records numbered from 1.
bool AdaptSegment::decodeRules(bool apply, std::span<const uint8_t> enabledFlags) {
    const int16_t width = ruleWidth();
    ruleCount_ = static_cast<int16_t>(length() / width);
    const std::span<const uint8_t> table = bytes();
    for (int16_t j = 0; j < ruleCount_; ++j) {
        RuleRecord* record = ruleRecordAt(j);
        if (record == nullptr) {
            record = appendRuleRecord();
            record->indexInRuleBase = static_cast<int16_t>(j + 1);
        }
        const std::span<const uint8_t> rule = table.subspan(static_cast<std::size_t>(j) * width, width);
        for (int16_t i = 0; i < inputCount_; ++i) {
            const int16_t v = inputVariable(i);
            const auto b = static_cast<int8_t>(rule[i]);
            if (b < 0) {
                record->connective[v] = Connective::NONE;
            } else {
                record->symbol[v] = b;
                record->connective[v] = Connective::AND;
            }
        }
        const auto b = static_cast<int8_t>(rule[inputCount_]);
        record->outputSymbol = b;
        // A symbol that names no variable keeps the rule's output.
        if (b >= 0 && b < symbolCount() && symbolDef(b).forVariable >= 0) {
            record->outputVariable = symbolDef(b).forVariable;
        } else if (b < 0 || b >= symbolCount()) {
            record->outputVariable = -1;
        }
        // Only rules covered by enabledFlags are changed; the default empty span keeps every
        // rule's enabled state.
        if (static_cast<std::size_t>(j) < enabledFlags.size()) record->enabled = enabledFlags[j] != 0;
    }
    // Without apply only the records change; nothing is compiled.
    if (!apply) return true;

    // Old rule bases are reset before compileRules builds new ones. Gains and the shared display
    // flags are then set again on the new bases.
    for (auto& base : ruleBases_) base.reset();
    const bool compiled = compileRules();
    for (int16_t k = 0; k < outputCount_; ++k) {
        if (ruleBases_[k] != nullptr) ruleBases_[k]->setGain(outputGains_[k]);
        DisplaySegment::setOutputView(k, context_->outputDisplayFlags[k] != 0);
    }
    for (int16_t k = 0; k < ruleCount_ && k < MAX_RULE_FLAGS; ++k) {
        DisplaySegment::setRuleShown(k, context_->ruleDisplayFlags[k] != 0);
    }
    // ready_ follows the compile result; a failed compile leaves the candidate unready.
    ready_ = compiled;
    return compiled;
}

// Checks one row and may rewrite it. Any negative input byte becomes NO_TERM, while a negative
// output byte fails the row. A symbol past the table fails. An input symbol tied to a variable
// must be that variable and sit in its inputIndex column. The output symbol's variable must equal
// outputVariable.
bool AdaptSegment::checkRule(std::span<uint8_t> rule, int16_t outputVariable) const {
    for (int16_t i = 0; i <= inputCount_ && static_cast<std::size_t>(i) < rule.size(); ++i) {
        const auto b = static_cast<int8_t>(rule[i]);
        if (b < 0) {
            if (i == inputCount_) return false;
            rule[i] = NO_TERM;
            continue;
        }
        if (b >= symbolCount()) return false;
        const int16_t owner = symbolDef(b).forVariable;
        if (i < inputCount_) {
            // A symbol declared without a variable serves any input.
            if (owner >= 0 && (owner >= variableCount() || variable(owner).inputIndex != i)) return false;
        } else if (owner != outputVariable) {
            return false;
        }
    }
    return true;
}

bool AdaptSegment::validate() {
    // A maxRules of zero or less sets no limit.
    if (context_->maxRules > 0 && ruleCount_ > context_->maxRules) return false;
    const int16_t width = ruleWidth();
    const int16_t rules = static_cast<int16_t>(length() / width);
    for (int16_t r = 0; r < rules; ++r) {
        const RuleRecord* record = ruleRecordAt(r);
        // A row without a record is checked against output -1, which only a symbol with no
        // variable satisfies.
        const int16_t output = record != nullptr ? record->outputVariable : -1;
        if (!checkRule(bytes().subspan(static_cast<std::size_t>(r) * width, width), output)) return false;
    }
    return true;
}

// x is scaled by 1 + f, where f is the random draw centred on half of MAXIMUM. Example: a draw of
// 0.75·MAXIMUM gives f = 0.25, so 2.0 becomes 2.5. Zero always stays zero.
float AdaptSegment::perturb(GeneContext& context, float x) {
    const float r = context.random.next();
    const float f = (r - RandomGenerator::MAXIMUM / 2.0f) / RandomGenerator::MAXIMUM;
    return x + x * f;
}

// upper comes before lower. Example: a gain of 2.8 drawn up to 3.5 a hundred times in a row ends
// clamped at 3.0.
float AdaptSegment::perturbWithin(GeneContext& context, float x, float upper, float lower) {
    float result = x;
    for (int tries = 0; tries < PERTURB_TRIES; ++tries) {
        result = perturb(context, x);
        if (lower <= result && result <= upper) return result;
    }
    return std::max(lower, std::min(result, upper));
}

// An action needs something to work on: rule bytes, input sets, rules or outputs. Other actions
// are always allowed.
bool AdaptSegment::canApply(AdaptAction action) const {
    switch (action) {
        case AdaptAction::CHANGE_RULES:
            return length() > 0;
        case AdaptAction::ADJUST_INPUT_SET:
            return setCount_ > 0;
        case AdaptAction::ADD_NEW_RULE:
        case AdaptAction::DISPATCH_RULE:
            return ruleCount_ > 0;
        case AdaptAction::ALTER_OUTPUT_GAIN:
            return outputCount_ > 0;
        default:
            return true;
    }
}

// An action with nothing to work on is left out and another drawn.
AdaptAction AdaptSegment::drawAction() {
    // A copy, so that zeroing a skipped action leaves the context's weights untouched. When choose
    // finds nothing left, the action is INITIAL_CLONE.
    WeightVector weights = context_->actionWeights;
    for (;;) {
        const std::optional<int> chosen = weights.choose(context_->random);
        if (!chosen) return AdaptAction::INITIAL_CLONE;
        const auto action = static_cast<AdaptAction>(*chosen);
        if (canApply(action)) return action;
        context_->trace(std::string(actionName(action)) + " skipped: nothing to change");
        weights.set(*chosen, 0);
    }
}

// The context's actionType is set before any clone, because copyCandidateState copies it into the
// child's action_.
std::unique_ptr<AdaptSegment> AdaptSegment::breedSegment(AdaptSegment& parent) {
    AdaptContext& context = *parent.context_;
    const AdaptAction action = parent.drawAction();
    if (action == AdaptAction::INITIAL_CLONE) {
        // No action can be taken: the candidate is a plain copy.
        context.trace("No adapt action can be taken: the candidate is a copy");
        // The copy is therefore labelled a rule change whose gene method is CLONE.
        context.actionType = AdaptAction::CHANGE_RULES;
        parent.setMethod(CLONE);
        auto child = parent.cloneSegment();
        child->evaluate();
        return child;
    }
    context.actionType = action;
    // These two actions build their own child. The others clone the parent and change it in place,
    // then evaluate decodes, compiles and scores it.
    if (action == AdaptAction::CHANGE_RULES) return parent.changeRules();
    if (action == AdaptAction::ADD_NEW_RULE) return parent.addNewRule();
    auto child = parent.cloneSegment();
    child->applyAction(action, parent);
    child->evaluate();
    return child;
}

// The result is cast back, since clone makes AdaptSegments through cloneSegment.
std::unique_ptr<AdaptSegment> AdaptSegment::changeRules() {
    int16_t counter = 0;
    std::unique_ptr<GeneString> gene = breed(counter);
    return std::unique_ptr<AdaptSegment>(static_cast<AdaptSegment*>(gene.release()));
}

// Breeds a single-rule gene from a drawn rule and appends its bytes to a clone as a new row.
// fromRule_ is set on the parent before cloning, so the child copies it, and evaluate decodes the
// extra row into a new record.
std::unique_ptr<AdaptSegment> AdaptSegment::addNewRule() {
    fromRule_ = context_->draw(ruleCount_);
    RuleGene gene(*this, fromRule_);
    int16_t counter = 0;
    std::unique_ptr<GeneString> bred = gene.breed(counter);
    auto child = cloneSegment();
    child->addedRuleName_ = bred->methodName();
    std::vector<uint8_t>& table = child->data();
    table.insert(table.end(), bred->bytes().begin(), bred->bytes().end());
    child->evaluate();
    return child;
}

// ADJUST_INPUT_SET and CHANGE_RULES do nothing here; evaluate reshapes the set after decoding.
void AdaptSegment::applyAction(AdaptAction action, AdaptSegment& parent) {
    switch (action) {
        case AdaptAction::DISPATCH_RULE: {
            const int16_t rule = context_->draw(ruleCount_);
            setPositions(rule, -1);
            // The toggle shows in the records at once; decodeRules with empty flags keeps it.
            if (RuleRecord* record = ruleRecordAt(rule)) record->enabled = !record->enabled;
            break;
        }
        case AdaptAction::ALTER_CYCLE_TIME:
            oldValue_ = cycleTime_;
            newValue_ = perturbWithin(*context_, oldValue_, context_->maxCycleRate, context_->minCycleRate);
            cycleTime_ = newValue_;
            break;
        case AdaptAction::ALTER_OUTPUT_GAIN: {
            const int16_t output = context_->draw(outputCount_);
            setPositions(output, -1);
            oldValue_ = parent.outputGains_[output] < MIN_GAIN ? 1.0f : parent.outputGains_[output];
            newValue_ = perturbWithin(*context_, oldValue_, MAX_GAIN, MIN_GAIN);
            // The new gain reaches the rule base when evaluate's decodeRules compiles.
            outputGains_[output] = newValue_;
            break;
        }
        default:
            break;
    }
}

float AdaptSegment::evaluate() {
    // Zeroed first, so a failed compile or a missing evaluator leaves a score of 0.
    setScore(0.0f);
    if (!decodeRules(true)) return 0.0f;
    if (context_->actionType == AdaptAction::ADJUST_INPUT_SET) adjustInputSet();
    if (context_->evaluator != nullptr) context_->evaluator->evaluateCandidate(*this);
    return score();
}

// The bred set gene is kept in bredSet_, which supplies methodName's suffix. Its points reshape
// the fuzzy set and are written back, decoded, into the set's symbol definition.
void AdaptSegment::adjustInputSet() {
    if (setCount_ <= 0) return;
    inputSetIndex_ = context_->draw(setCount_);
    InputSetGene gene(*this, inputSetIndex_, context_->inputSetScale);
    bredSet_.reset();
    int16_t counter = 0;
    std::unique_ptr<GeneString> bred = gene.breed(counter);
    bredSet_.reset(static_cast<InputSetGene*>(bred.release()));
    const InputSetGene& set = *bredSet_;
    using P = InputSetGene::Point;
    reshapeSet(inputSetIndex_, set.point(P::BELOW), set.point(P::LOW), set.point(P::HIGH),
               set.point(P::ABOVE), set.truth(), set.point(P::CENTER));
}

void AdaptSegment::reshapeSet(int16_t j, uint16_t below, uint16_t low, uint16_t high, uint16_t above,
                              uint16_t truth, uint16_t center) {
    FuzzySet& set = *sets_[j];
    set.setShape(below, low, high, above, truth, center);
    const int16_t symbol = setKey(j).symbol;
    // A set without a valid symbol is reshaped without touching any definition.
    if (symbol < 0 || symbol >= symbolCount()) return;
    SymbolDef& def = symbolDef(symbol);
    const ScaledValue& value = *set.value();
    def.below = value.decode(below);
    def.low = value.decode(low);
    def.high = value.decode(high);
    def.above = value.decode(above);
    def.center = value.decode(center);
}

// Only outputs with a compiled rule base are copied back; others keep their stored gain.
void AdaptSegment::captureGains() {
    for (int16_t k = 0; k < outputCount_; ++k) {
        if (ruleBases_[k] != nullptr) outputGains_[k] = ruleBases_[k]->gain();
    }
}

// The evaluator (the driver) picks the mate; without one, no mate is chosen.
GeneString* AdaptSegment::chooseMate() {
    return context_->evaluator != nullptr ? context_->evaluator->chooseSegmentMate() : nullptr;
}

// The gene is owned here and stays valid until the next call or until copyCandidateState resets
// it.
RuleGene* AdaptSegment::makeMateRule(int16_t rule) {
    mateRule_.reset();
    mateRule_ = std::make_unique<RuleGene>(*this, rule);
    return mateRule_.get();
}

InputSetGene* AdaptSegment::makeMateSet(int16_t set) {
    mateSet_.reset();
    mateSet_ = std::make_unique<InputSetGene>(*this, set, context_->inputSetScale);
    return mateSet_.get();
}

std::string AdaptSegment::methodName() const {
    std::string name = actionName(action_);
    switch (action_) {
        case AdaptAction::CHANGE_RULES:
            return name + GeneString::methodName();
        case AdaptAction::ADD_NEW_RULE:
            return name + addedRuleName_;
        case AdaptAction::ADJUST_INPUT_SET:
            return bredSet_ != nullptr ? name + bredSet_->methodName() : name;
        default:
            return name;
    }
}

const std::string& AdaptSegment::outputNameOfRule(const RuleRecord& record) const {
    // A rule without an output variable gets this empty name, returned by reference.
    static const std::string NONE;
    return record.outputVariable >= 0 ? variableNameAt(record.outputVariable) : NONE;
}

// A byte position splits into row and column. Example: at width 3, position 7 is rule 2, column 1,
// named by input variable 1. Column inputCount_ names the rule's output.
std::string AdaptSegment::positionText(int16_t position) const {
    const int16_t width = ruleWidth();
    const RuleRecord* record = ruleRecordAt(static_cast<int16_t>(position / width));
    if (record == nullptr) return {};
    const int16_t k = static_cast<int16_t>(position % width);
    const std::string& output = outputNameOfRule(*record);
    const std::string& term = k < inputCount_ ? variableNameAt(inputVariable(k)) : output;
    return formatted(":(%sRule# %d %s)", output.c_str(), record->indexInRuleBase, term.c_str());
}

std::string AdaptSegment::changeText() const {
    std::string text = "  ";
    switch (action_) {
        case AdaptAction::CHANGE_RULES:
            if (pos1() >= 0) text += positionText(pos1());
            if (pos2() >= 0) text += positionText(pos2());
            break;
        case AdaptAction::ADJUST_INPUT_SET: {
            const SetKey key = setKey(inputSetIndex_);
            const std::string symbol = key.symbol >= 0 ? symbolName(key.symbol) : std::string();
            const std::string* input = variableName(0, key.input);
            text += formatted("  Mutated set %s defined for %s", symbol.c_str(),
                              input != nullptr ? input->c_str() : "");
            break;
        }
        case AdaptAction::ADD_NEW_RULE: {
            // The added rule is the last row, at ruleCount_ - 1.
            const RuleRecord* last = ruleRecordAt(static_cast<int16_t>(ruleCount_ - 1));
            text += formatted("  Added rule %d for %s from %d", ruleCount_ - 1,
                              last != nullptr ? outputNameOfRule(*last).c_str() : "", fromRule_);
            break;
        }
        case AdaptAction::DISPATCH_RULE: {
            // pos1 is the rule applyAction toggled, so the text shows its state after the toggle.
            const RuleRecord* record = ruleRecordAt(pos1());
            if (record == nullptr) break;
            text += formatted("  %s rule %d For output %s", record->enabled ? "Enabled" : "Disabled",
                              record->indexInRuleBase, outputNameOfRule(*record).c_str());
            break;
        }
        case AdaptAction::ALTER_CYCLE_TIME:
            text += formatted("  Old value=%6.3f New value=%6.3f", oldValue_, newValue_);
            break;
        case AdaptAction::ALTER_OUTPUT_GAIN: {
            text += formatted("  Old value=%6.3f New value=%6.3f", oldValue_, newValue_);
            const std::string* output = variableName(1, pos1());
            text += " For output ";
            if (output != nullptr) text += *output;
            break;
        }
        case AdaptAction::INITIAL_CLONE:
            text += actionName(action_);
            break;
    }
    return text;
}

std::string AdaptSegment::reportText() const {
    return formatted("Cycle=%f  Score=%f  Generation=%d\n   ", cycleTime_, score(), generation()) +
           DisplaySegment::reportText();
}

// Kept in the context, so every candidate decoded later restores the view; only indices within
// MAX_VARIABLES are stored.
void AdaptSegment::setOutputView(int16_t output, bool on) {
    if (output >= 0 && output < MAX_VARIABLES) context_->outputDisplayFlags[output] = on ? 1 : 0;
    DisplaySegment::setOutputView(output, on);
}

// Only rules below MAX_RULE_FLAGS are remembered in the context for later candidates.
void AdaptSegment::setRuleShown(int16_t rule, bool on) {
    if (rule >= 0 && rule < MAX_RULE_FLAGS) context_->ruleDisplayFlags[rule] = on ? 1 : 0;
    DisplaySegment::setRuleShown(rule, on);
}

}  // namespace tavrel
