/*
 * Holds one loaded segment: its variables, symbols, rule records, procedural sections and presets.
 * It turns the parsed rules into the rule bases that inference runs. load parses the source,
 * classifyVariables gives each variable its input, output or local slot and binds assignments, and
 * compileRules builds one RuleBase per output. Rules that share a term share one antecedent fuzzy
 * set. The copy constructor clones a segment with its own values, statements and sets, and
 * reassignFrom copies a sibling's values and rules into an existing segment. shapeOf and
 * centerCode turn symbol definitions in engineering units into 16-bit set codes.
 */
#include "language/Segment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/MessageSink.h"
#include "engine/FuzzySet.h"
#include "engine/Rule.h"
#include "engine/RuleBase.h"
#include "engine/ScaledValue.h"
#include "language/CloneRegistry.h"
#include "language/ExprNodes.h"
#include "language/SegmentParser.h"
#include "language/SourceErrorReporter.h"
#include "language/Statements.h"

namespace tavrel {

namespace {

// Adds the single trailing blank that loaded names carry, without doubling it when
// classifyVariables runs again on names that already have it.
void appendBlank(std::string& name) {
    if (name.empty() || name.back() != ' ') name += ' ';
}

}  // namespace

Segment::Segment(int16_t id, MessageSink* sink) : SegmentBase(id), sink_(sink) {}

// Order matters here: sections are set before classifyVariables binds their assignments, and
// variables are classified before copyRulesFrom, which reads inputs_.
Segment::Segment(const Segment& source, MessageSink* sink) : SegmentBase(source.id_), sink_(sink) {
    name_ = source.name_;
    cycleTime_ = source.cycleTime_;
    ruleCount_ = source.ruleCount_;
    hideDataTableContents_ = source.hideDataTableContents_;
    edgeMode_ = source.edgeMode_;
    exactWeights_ = source.exactWeights_;

    CloneRegistry registry(&systemVariables_);
    if (const EnableStatement* enable = source.enableStatement()) {
        setEnableStatement(std::unique_ptr<EnableStatement>(
            static_cast<EnableStatement*>(enable->clone(registry).release())));
    }
    for (Section which : {Section::PRE_PROCESSING, Section::POST_PROCESSING, Section::RESET,
                          Section::INITIALIZATION}) {
        setSection(which, source.section(which).clone(registry));
    }
    hasDataTable_ = source.hasDataTable_;
    for (const StatementList& preset : source.presets_) presets_.push_back(preset.clone(registry));

    // symbolCount_ must be set before copyRulesFrom, which copies only that many symbol
    // definitions.
    symbolCount_ = source.symbolCount_;
    symbolNames_ = source.symbolNames_;
    copyVariablesFrom(source);
    classifyVariables();
    copyRulesFrom(source);
    // Each cloned variable node is bound to this copy's value and name at the same index, so it
    // reads the copy's variables.
    for (VariableNode* node : registry.variableNodes()) {
        const int16_t v = node->index();
        node->bind(variables_[v].value.get(), &variableNames_[v]);
    }
}

Segment::~Segment() = default;

// Values are assigned into the existing ScaledValue objects, not replaced, so their addresses stay
// the same. The INOUT output side is reset to a fresh value on its own range. This segment's
// variableCount_ indexes the sibling too.
void Segment::reassignFrom(const Segment& sibling) {
    restartLike(sibling);
    for (int16_t i = 0; i < variableCount_; ++i) {
        *variables_[i].value = *sibling.variables_[i].value;
        if (const auto& side = outputSides_[i]) *side = ScaledValue(side->minimum(), side->maximum());
    }
    copyRulesFrom(sibling);
}

// Existing RuleRecord and FuzzySet objects are reused where possible and keep their addresses; a
// set is rebuilt only when it is missing or bound to another input value.
void Segment::copyRulesFrom(const Segment& source) {
    std::copy_n(source.symbolDefs_.begin(), symbolCount_, symbolDefs_.begin());
    ruleRecords_.resize(source.ruleRecords_.size());
    for (std::size_t n = 0; n < ruleRecords_.size(); ++n) {
        const RuleRecord& from = *source.ruleRecords_[n];
        if (ruleRecords_[n] == nullptr)
            ruleRecords_[n] = std::make_unique<RuleRecord>(from);
        else
            *ruleRecords_[n] = from;
    }
    thenShapes_ = source.thenShapes_;
    setCount_ = source.setCount_;
    setKeys_ = source.setKeys_;
    // Slots beyond setCount_ that still hold a set from an earlier compile are released.
    for (int16_t j = 0; j < MAX_SETS; ++j) {
        std::unique_ptr<FuzzySet>& set = sets_[j];
        if (j >= setCount_) {
            if (set == nullptr) break;  // the sets in use come first
            set.reset();
            continue;
        }
        const FuzzySet& from = *source.sets_[j];
        const ScaledValue* value = inputs_[setKeys_[j].input];
        if (set == nullptr || set->value() != value)
            set = std::make_unique<FuzzySet>(value, from.below(), from.low(), from.high(), from.above(),
                                             from.truth(), from.center(), edgeMode_);
        else
            set->setShape(from.below(), from.low(), from.high(), from.above(), from.truth(), from.center());
        // The set's current degree is carried over along with its shape.
        set->setDegree(from.degree());
    }
}

// Each value is a fresh ScaledValue copied from the source's, so the two segments hold separate
// value objects; classifyVariables later recomputes the slot indices copied here.
void Segment::copyVariablesFrom(const Segment& source) {
    variableCount_ = source.variableCount_;
    for (int16_t i = 0; i < variableCount_; ++i) {
        const VariableRecord& from = source.variables_[i];
        VariableRecord& to = variables_[i];
        variableNames_[i] = source.variableNames_[i];
        to.inputIndex = from.inputIndex;
        to.outputIndex = from.outputIndex;
        to.localIndex = from.localIndex;
        to.value = std::make_unique<ScaledValue>(*from.value);
        to.kind = from.kind;
        to.ruleInput = from.ruleInput;
        to.ruleOutput = from.ruleOutput;
        to.assigned = from.assigned;
        to.referenced = from.referenced;
        to.gain = from.gain;
    }
}

// Only a successful parse reaches compileRules, and only compileRules sets ready_; a parse failure
// returns false and leaves ready_ as it was.
bool Segment::load(SourceReader& reader, const SegmentLoadOptions& options) {
    hideDataTableContents_ = options.hideDataTableContents;
    SourceErrorReporter errors(sink_, options.errorListener);
    if (!parseSegment(*this, reader, errors)) return false;
    classifyVariables();
    ready_ = compileRules();
    return ready_;
}

// Formats one name into a 96-byte buffer, where snprintf cuts longer text; nothing is posted
// without a sink.
void Segment::notice(const char* format, const std::string& name) const {
    if (sink_ == nullptr) return;
    char text[96];
    std::snprintf(text, sizeof text, format, name.c_str());
    sink_->postMessage(text);
}

// A variable can take several roles. Rule inputs, IN and INOUT get an input slot; rule outputs,
// OUT and INOUT get an output slot. Only a LOCAL used by no rule gets a local slot, so an INOUT
// used in no rule still gets both an input slot and an output slot.
void Segment::classifyVariables() {
    inputCount_ = outputCount_ = localCount_ = 0;
    for (int16_t i = 0; i < variableCount_; ++i) appendBlank(variableNames_[i]);
    for (int16_t i = 0; i < variableCount_; ++i) {
        VariableRecord& v = variables_[i];
        const std::string& name = variableNames_[i];
        v.inputIndex = v.outputIndex = v.localIndex = -1;
        if (v.ruleInput || v.kind == VariableKind::IN || v.kind == VariableKind::INOUT) {
            inputVariable_[inputCount_] = i;
            v.inputIndex = inputCount_;
            inputs_[inputCount_++] = v.value.get();
            // A LOCAL read by rules becomes an input; the notice is given only when no statement
            // references it.
            if (v.kind == VariableKind::LOCAL && !v.referenced) {
                notice("Variable %s used as input of rules, IN assumed", name);
            }
        }
        if (v.ruleOutput || v.kind == VariableKind::OUT || v.kind == VariableKind::INOUT) {
            ScaledValue* output = v.value.get();
            // Rule results for an INOUT go into a separate value on the same range, so the value
            // read as input and the value written as output are two objects.
            if (v.kind == VariableKind::INOUT) {
                outputSides_[i] = std::make_unique<ScaledValue>(v.value->minimum(), v.value->maximum());
                output = outputSides_[i].get();
            }
            outputVariable_[outputCount_] = i;
            v.outputIndex = outputCount_;
            outputs_[outputCount_++] = output;
            if (v.kind == VariableKind::LOCAL) {
                notice("Variable %s used as output of rules, OUT assumed", name);
            } else if (!v.assigned && !v.ruleOutput) {
                notice("No assignment to OUT variable %s", name);
            }
        }
        if (v.kind == VariableKind::LOCAL && !v.ruleInput && !v.ruleOutput) {
            localVariable_[localCount_] = i;
            v.localIndex = localCount_;
            locals_[localCount_++] = v.value.get();
        }
    }
    for (int16_t s = 0; s < symbolCount_; ++s) appendBlank(symbolNames_[s]);

    // Assignments are bound only after the output slots exist, since an INOUT assigns into its
    // output side.
    for (Section which : {Section::INITIALIZATION, Section::PRE_PROCESSING,
                          Section::POST_PROCESSING, Section::RESET}) {
        bindAssignments(section(which));
    }
    for (const StatementList& preset : presets_) bindAssignments(preset);
}

// Assignments to an INOUT write its output side when it has one, the same value its rules set.
ScaledValue* Segment::assignmentTarget(int16_t variable) const {
    const VariableRecord& v = variables_[variable];
    if (v.kind == VariableKind::INOUT && v.outputIndex >= 0) return outputs_[v.outputIndex];
    return v.value.get();
}

void Segment::bindAssignments(const StatementList& statements) const {
    // Indexed by variable number; only the first variableCount_ entries are passed.
    std::array<ScaledValue*, MAX_VARIABLES> targets{};
    for (int16_t i = 0; i < variableCount_; ++i) targets[i] = assignmentTarget(i);
    statements.bindTargets(std::span<ScaledValue* const>(targets.data(), variableCount_));
}

// Searches the existing sets for one with this symbol and input, so rules with the same term share
// one set; a new set is built only when none matches, and -1 means all MAX_SETS slots are in use.
int16_t Segment::antecedentSet(int16_t symbol, int16_t input) {
    for (int16_t j = 0; j < setCount_; ++j) {
        if (setKeys_[j].symbol == symbol && setKeys_[j].input == input) return j;
    }
    if (setCount_ == MAX_SETS) return -1;
    sets_[setCount_] = buildSet(symbol, inputs_[input]);
    setKeys_[setCount_] = {symbol, input};
    return setCount_++;
}

// A record that is not compilable keeps indexInRuleBase -1. A full rule base is reported once per
// output and its further rules are skipped, but running out of fuzzy sets stops the compile with
// false.
bool Segment::compileRules() {
    SourceErrorReporter errors(sink_, nullptr);
    std::array<bool, MAX_VARIABLES> fullReported{};
    // A negative ruleCount_ counts as zero, and records left after it by a dropped rule are not
    // compiled.
    const std::size_t records = std::min<std::size_t>(ruleRecords_.size(), ruleCount_ < 0 ? 0 : ruleCount_);
    for (std::size_t n = 0; n < records; ++n) {
        RuleRecord& r = *ruleRecords_[n];
        r.indexInRuleBase = -1;
        if (!isCompilable(r)) continue;
        const int16_t o = variables_[r.outputVariable].outputIndex;
        ScaledValue* out = outputs_[o];

        AdjustKind kind = AdjustKind::NONE;
        uint16_t amount = 0;
        if (r.relative) {
            // A change of 0 raises by nothing: the output holds its value.
            kind = r.adjustment < 0.0f ? AdjustKind::LOWER : AdjustKind::RAISE;
            // The amount is the distance in codes from the output's origin to the size of the
            // change, held within 0..32768; if the size maps to origin + 500, the amount is 500.
            const int64_t distance = int64_t{out->position(std::fabs(r.adjustment))} - out->origin();
            amount = static_cast<uint16_t>(std::clamp<int64_t>(distance, 0, 32768));
        }
        auto rule = std::make_unique<Rule>(thenSet(r.outputSymbol, o), kind, amount);

        // Every rule-input variable adds one term in variable order, so all rules of an output
        // have terms at the same positions; a NONE connective adds a term without a set.
        for (int16_t i = 0; i < variableCount_; ++i) {
            if (!variables_[i].ruleInput) continue;
            if (r.connective[i] == Connective::NONE) {
                rule->addTerm(Connective::NONE, nullptr);
                continue;
            }
            const int16_t j = antecedentSet(r.symbol[i], variables_[i].inputIndex);
            if (j < 0) {
                errors.limitError("fuzzy sets", MAX_SETS);
                return false;
            }
            rule->addTerm(r.connective[i], sets_[j].get());
        }

        // The first rule of an output creates its rule base and takes slot 0; gain and exact
        // weights are set only then.
        int16_t slot = 0;
        if (ruleBases_[o] != nullptr) {
            slot = ruleBases_[o]->addRule(std::move(rule));
        } else {
            ruleBases_[o] = makeRuleBase(out, std::move(rule));
            ruleBases_[o]->setGain(variables_[r.outputVariable].gain);
            ruleBases_[o]->setExactWeights(exactWeights_);
        }
        r.indexInRuleBase = slot;
        // A negative slot means the base was full; the record keeps it, so setRuleEnabled later
        // leaves the base alone.
        if (slot < 0) {
            if (!fullReported[o]) errors.limitError("rules per output", RuleBase::MAX_RULES);
            fullReported[o] = true;
            continue;
        }
        // The record's flag carries a rule disabled before this compile into the new base.
        ruleBases_[o]->setRuleEnabled(slot, r.enabled);
    }
    return true;
}

// Rules that set the same symbol of an output get sets of one shape; the
// shape is kept for the next compile while the symbol stays as it was.
std::unique_ptr<FuzzySet> Segment::thenSet(int16_t symbol, int16_t output) {
    // The whole symbol definition is compared, so any change to it builds a new shape, which then
    // replaces the stored one.
    ScaledValue* value = outputs_[output];
    const SymbolDef& def = symbolDefs_[symbol];
    const auto kept = std::find_if(thenShapes_.begin(), thenShapes_.end(), [&](const ThenShape& shape) {
        return shape.symbol == symbol && shape.output == output;
    });
    if (kept != thenShapes_.end() && kept->def == def) {
        const SymbolShape& s = kept->shape;
        return std::make_unique<FuzzySet>(value, s.below, s.low, s.high, s.above, s.truth, s.center, edgeMode_);
    }
    std::unique_ptr<FuzzySet> set = buildSet(symbol, value);
    const ThenShape shape{symbol, output, def,
                          {set->below(), set->low(), set->high(), set->above(), set->truth(), set->center()}};
    if (kept != thenShapes_.end())
        *kept = shape;
    else
        thenShapes_.push_back(shape);
    return set;
}

// Rejects a record whose output has no output slot or whose symbols are out of range; only terms
// of rule-input variables with a connective are checked.
bool Segment::isCompilable(const RuleRecord& r) const {
    auto validSymbol = [this](int16_t s) { return s >= 0 && s < symbolCount_; };
    if (r.outputVariable < 0 || r.outputVariable >= variableCount_) return false;
    if (variables_[r.outputVariable].outputIndex < 0 || !validSymbol(r.outputSymbol)) return false;
    for (int16_t i = 0; i < variableCount_; ++i) {
        if (variables_[i].ruleInput && r.connective[i] != Connective::NONE && !validSymbol(r.symbol[i])) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<RuleBase> Segment::makeRuleBase(ScaledValue* output, std::unique_ptr<Rule> first) {
    return std::make_unique<RuleBase>(output, std::move(first));
}

void Segment::runPreset(int16_t n) {
    if (n >= 0 && static_cast<std::size_t>(n) < presets_.size()) presets_[n].run();
}

RuleRecord* Segment::ruleRecordAt(int16_t n) {
    if (n < 0 || static_cast<std::size_t>(n) >= ruleRecords_.size()) return nullptr;
    return ruleRecords_[n].get();
}

// Records past ruleCount_ belong to rules that were not kept; they are dropped first, so the new
// record sits at index ruleCount_.
RuleRecord* Segment::appendRuleRecord() {
    const std::size_t kept = ruleCount_ < 0 ? 0 : static_cast<std::size_t>(ruleCount_);
    if (ruleRecords_.size() > kept) ruleRecords_.resize(kept);
    ruleRecords_.push_back(std::make_unique<RuleRecord>());
    return ruleRecords_.back().get();
}

// Storing the flag in the record keeps it for a later compile; it reaches the rule base only when
// the rule was placed in one.
void Segment::setRuleEnabled(int16_t n, bool on) {
    RuleRecord* record = ruleRecordAt(n);
    if (record == nullptr) return;
    record->enabled = on;
    if (record->outputVariable < 0) return;
    const int16_t o = variables_[record->outputVariable].outputIndex;
    if (o >= 0 && ruleBases_[o] != nullptr && record->indexInRuleBase >= 0) {
        ruleBases_[o]->setRuleEnabled(record->indexInRuleBase, on);
    }
}

// With a data table and hidden contents the visible counts are 0, while the real counts stay
// unchanged.
int16_t Segment::visibleSymbolCount() const {
    return hasDataTable_ && hideDataTableContents_ ? 0 : symbolCount_;
}

int16_t Segment::visibleRuleCount() const {
    return hasDataTable_ && hideDataTableContents_ ? 0 : ruleCount_;
}

void Segment::addVariable(std::string name, VariableKind kind, float minimum, float maximum) {
    VariableRecord& v = variables_[variableCount_];
    // Resetting the record clears flags and indices the slot may still hold.
    v = VariableRecord{};
    v.value = std::make_unique<ScaledValue>(minimum, maximum);
    v.kind = kind;
    variableNames_[variableCount_] = std::move(name);
    ++variableCount_;
}

int16_t Segment::findVariable(std::string_view name) const {
    for (int16_t i = 0; i < variableCount_; ++i) {
        if (variableNames_[i] == name) return i;
    }
    return -1;
}

// Kinds 0, 1 and 2 select input, output and local slots; an index out of range or another kind
// gives null.
const std::string* Segment::variableName(int kind, int16_t index) const {
    switch (kind) {
        case 0:
            return index >= 0 && index < inputCount_ ? &variableNames_[inputVariable_[index]] : nullptr;
        case 1:
            return index >= 0 && index < outputCount_ ? &variableNames_[outputVariable_[index]] : nullptr;
        case 2:
            return index >= 0 && index < localCount_ ? &variableNames_[localVariable_[index]] : nullptr;
        default:
            return nullptr;
    }
}

int16_t Segment::findSymbol(std::string_view name) const {
    for (int16_t s = 0; s < symbolCount_; ++s) {
        if (symbolNames_[s] == name) return s;
    }
    return -1;
}

// One name can have several definitions. The search starts at s and takes the first that belongs
// to v or to no variable. With definitions at 3 for variable 1 and at 5 for any variable,
// symbolFor(3, 2) gives 5.
int16_t Segment::symbolFor(int16_t s, int16_t v) const {
    for (int16_t i = s; i < symbolCount_; ++i) {
        const int16_t owner = symbolDefs_[i].forVariable;
        if ((owner == v || owner < 0) && symbolNames_[i] == symbolNames_[s]) return i;
    }
    return -1;
}

// Prepares slot symbolCount_ without counting it; the caller defines it and then raises the count,
// as RuleParser does.
bool Segment::newAnonymousSymbol() {
    if (symbolCount_ >= MAX_SYMBOLS) return false;
    symbolNames_[symbolCount_].clear();
    symbolDefs_[symbolCount_] = SymbolDef{};
    return true;
}

// Writes the slot at symbolCount_, the one newAnonymousSymbol prepared.
void Segment::defineAnonymousSymbol(float below, float low, float high, float above) {
    SymbolDef& def = symbolDefs_[symbolCount_];
    def.below = below;
    def.low = low;
    def.high = high;
    def.above = above;
    def.truth = 1.0f;
    def.center = 0.0f;
}

// Codes up to 65535 above the minimum and 32767 below it stay apart in 16 bits
// when a set is measured from its left foot, as long as the set is less than
// 65536 codes wide. Points further out are held at those bounds, and a set
// wider than that starts 65535 codes below its right foot, so that no point
// wraps around to the other end of the range.
SymbolShape Segment::shapeOf(const SymbolDef& def, const ScaledValue& value) {
    constexpr int32_t LOWEST = -32767;
    constexpr int32_t HIGHEST = 65535;
    std::array<int32_t, 4> points{};
    const std::array<float, 4> written{def.below, def.low, def.high, def.above};
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = std::clamp(value.position(written[i]), LOWEST, HIGHEST);
    }
    // Feet at positions -100 and 70000 clamp to -100 and 65535. The width of 65635 exceeds
    // HIGHEST, so the left foot moves to 0 and inner points below it rise to 0.
    if (points[3] - points[0] > HIGHEST) {
        points[0] = points[3] - HIGHEST;
        points[1] = std::max(points[1], points[0]);
        points[2] = std::max(points[2], points[0]);
    }
    // Negative points wrap to high 16-bit codes; origin keeps the signed left foot so that
    // buildSet can recover true positions.
    const auto code = [](int32_t point) { return static_cast<uint16_t>(point); };
    SymbolShape shape{code(points[0]), code(points[1]), code(points[2]), code(points[3]),
                      toTruth(def.truth), centerCode(value.position(def.center)), def.hasCenter};
    shape.origin = points[0];
    return shape;
}

// A center beyond the maximum keeps its code, so that the weighted mean of the
// rules can reach the end of the range (inference holds the result within
// it). One below the minimum would wrap to the top of the scale and is held
// at the minimum; one beyond the scale at its top.
uint16_t Segment::centerCode(int32_t position) {
    return static_cast<uint16_t>(std::clamp<int32_t>(position, 0, UINT16_MAX));
}

// A computed center is measured from the set's left foot, so that it lies
// where the set does.
std::unique_ptr<FuzzySet> Segment::buildSet(int16_t symbol, const ScaledValue* value) const {
    const SymbolShape shape = symbolShape(symbol, *value);
    auto set = std::make_unique<FuzzySet>(value, shape.below, shape.low, shape.high, shape.above,
                                          shape.truth, shape.center, edgeMode_);
    if (!shape.hasCenter) {
        set->computeCenter();
        // The offset from the left foot, added to the signed origin, gives the true position. A
        // foot at -100 (code 65436) and a computed center at code 65500 give offset 64 and
        // position -36, so the center is held at 0.
        const uint16_t offset = static_cast<uint16_t>(set->center() - shape.below);
        set->setCenter(centerCode(shape.origin + offset));
    }
    return set;
}

}  // namespace tavrel
