#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EdgeMode.h"
#include "language/SegmentBase.h"
#include "language/SegmentRecords.h"

namespace tavrel {

class FuzzySet;
class MessageSink;
class Rule;
class SourceErrorListener;
class SourceReader;

struct SegmentLoadOptions {
    // Segments holding a DATA_TABLE then report 0 symbols and 0 rules.
    bool hideDataTableContents = true;
    // Hears of each source error with its file, line and column.
    SourceErrorListener* errorListener = nullptr;
};

// One fuzzy controller: what its segment block declares (variables, symbols,
// rule records, presets) on top of the run-time part. Load it, or copy one
// for the genetic search; then compile its rules and set it ready.
class Segment : public SegmentBase {
public:
    // Notices and errors go to the sink, which may be null.
    explicit Segment(int16_t id, MessageSink* sink = nullptr);
    // A copy with cloned sections and presets, its own variables, symbols,
    // rule records and antecedent sets; classified (with its notices to the
    // sink), not compiled: the owner calls compileRules and setReady.
    Segment(const Segment& source, MessageSink* sink);
    ~Segment() override;
    // Makes this segment equal to a fresh copy of sibling, keeping its own
    // sections, presets and variables: both must be copies of one loaded
    // segment. Not compiled.
    void reassignFrom(const Segment& sibling);

    // Parses the segment block after the reader's position, then classifies
    // and compiles it; ready tells whether all of this succeeded.
    bool load(SourceReader& reader, const SegmentLoadOptions& options = {});
    void classifyVariables();
    // Points every assignment at the value it writes (an INOUT's output side).
    void bindAssignments(const StatementList& statements) const;
    // Builds antecedent sets, rules and rule bases from the rule records.
    // False when the segment needs more antecedent sets than there is room for.
    bool compileRules();
    // Rule base of an output; derived segments make their own kind.
    virtual std::unique_ptr<RuleBase> makeRuleBase(ScaledValue* output, std::unique_ptr<Rule> first);

    // Runs the n-th preset (from 0); nothing when there is none.
    void runPreset(int16_t n);
    int16_t presetCount() const { return static_cast<int16_t>(presets_.size()); }
    // Statements of the n-th preset; valid for 0 <= n < presetCount().
    const StatementList& preset(int16_t n) const { return presets_[static_cast<std::size_t>(n)]; }
    void addPreset(StatementList statements) { presets_.push_back(std::move(statements)); }

    // Null when there are fewer records.
    RuleRecord* ruleRecordAt(int16_t n);
    const RuleRecord* ruleRecordAt(int16_t n) const {
        return const_cast<Segment*>(this)->ruleRecordAt(n);
    }
    // A fresh record after the first ruleCount records (replacing a record
    // of a rule that failed).
    RuleRecord* appendRuleRecord();
    void setRuleEnabled(int16_t n, bool on);

    // How the sets of the segment's symbols keep their edges' slopes.
    EdgeMode edgeMode() const { return edgeMode_; }
    void setEdgeMode(EdgeMode mode) { edgeMode_ = mode; }
    // Whether the rule bases weigh rules by their whole strength.
    bool exactWeights() const { return exactWeights_; }
    void setExactWeights(bool exact) { exactWeights_ = exact; }

    bool hasDataTable() const { return hasDataTable_; }
    void setHasDataTable() { hasDataTable_ = true; }
    bool hideDataTableContents() const { return hideDataTableContents_; }
    void setHideDataTableContents(bool hide) { hideDataTableContents_ = hide; }
    int16_t visibleSymbolCount() const;
    int16_t visibleRuleCount() const;

    // Variables in declaration order.
    int16_t variableCount() const { return variableCount_; }
    // Declares a variable; the caller checks the limit and the name.
    void addVariable(std::string name, VariableKind kind, float minimum, float maximum);
    VariableRecord& variable(int index) { return variables_[index]; }
    const VariableRecord& variable(int index) const { return variables_[index]; }
    const std::string& variableNameAt(int index) const { return variableNames_[index]; }
    // Index of the variable with exactly this stored name, or -1.
    int16_t findVariable(std::string_view name) const;
    // Name of input, output or local (kind 0, 1, 2) number index; null otherwise.
    const std::string* variableName(int kind, int16_t index) const;
    int16_t inputVariable(int input) const { return inputVariable_[input]; }
    int16_t outputVariable(int output) const { return outputVariable_[output]; }
    int16_t localVariable(int local) const { return localVariable_[local]; }
    // The gain a GAIN line gave the output, which its rule base starts with; 1.0 without one.
    float declaredGain(int output) const { return variables_[outputVariable_[output]].gain; }
    // Where an assignment to the variable writes: an INOUT's output side once
    // classified, otherwise its value.
    ScaledValue* assignmentTarget(int16_t variable) const;

    // Symbols, including anonymous ones.
    int16_t symbolCount() const { return symbolCount_; }
    void raiseSymbolCount() { ++symbolCount_; }
    const std::string& symbolName(int index) const { return symbolNames_[index]; }
    void setSymbolName(int index, std::string name) { symbolNames_[index] = std::move(name); }
    SymbolDef& symbolDef(int index) { return symbolDefs_[index]; }
    const SymbolDef& symbolDef(int index) const { return symbolDefs_[index]; }
    // First symbol with exactly this stored name, or -1.
    int16_t findSymbol(std::string_view name) const;
    // From symbol s on, the first of the same name defined for variable v or
    // for any variable; -1 when there is none.
    int16_t symbolFor(int16_t s, int16_t v) const;
    // Prepares the slot at symbolCount (empty name, definition for any
    // variable); false when all slots are taken.
    bool newAnonymousSymbol();
    void defineAnonymousSymbol(float below, float low, float high, float above);
    SymbolShape symbolShape(int16_t symbol, const ScaledValue& value) const { return shapeOf(symbolDefs_[symbol], value); }
    // The codes a symbol as written gives on a value.
    static SymbolShape shapeOf(const SymbolDef& def, const ScaledValue& value);
    // The fuzzy set of a symbol on a value; its center is never below the minimum.
    std::unique_ptr<FuzzySet> buildSet(int16_t symbol, const ScaledValue* value) const;

    // Antecedent set j was built from (symbol, input).
    struct SetKey {
        int16_t symbol = -1;
        int16_t input = -1;
    };
    SetKey setKey(int index) const { return setKeys_[index]; }

    MessageSink* messageSink() const { return sink_; }

private:
    void copyVariablesFrom(const Segment& source);
    // Symbol shapes, rule records and antecedent sets as the source has them.
    void copyRulesFrom(const Segment& source);
    // Names an output variable and symbols that exist; other records are skipped.
    bool isCompilable(const RuleRecord& record) const;
    // Index of the antecedent set of (symbol, input), built when new; -1 when full.
    int16_t antecedentSet(int16_t symbol, int16_t input);
    // A THEN set of the symbol on the output.
    std::unique_ptr<FuzzySet> thenSet(int16_t symbol, int16_t output);
    void notice(const char* format, const std::string& name) const;
    static uint16_t centerCode(int32_t position);

    MessageSink* sink_;
    std::vector<std::unique_ptr<RuleRecord>> ruleRecords_;
    std::array<std::string, MAX_VARIABLES> variableNames_;
    std::array<VariableRecord, MAX_VARIABLES> variables_;
    std::array<std::unique_ptr<ScaledValue>, MAX_VARIABLES> outputSides_;  // of INOUT variables
    int16_t variableCount_ = 0;
    std::array<int16_t, MAX_VARIABLES> inputVariable_{};
    std::array<int16_t, MAX_VARIABLES> outputVariable_{};
    std::array<int16_t, MAX_VARIABLES> localVariable_{};
    std::array<SetKey, MAX_SETS> setKeys_{};
    std::array<std::string, MAX_SYMBOLS> symbolNames_;
    std::array<SymbolDef, MAX_SYMBOLS> symbolDefs_;
    int16_t symbolCount_ = 0;
    bool hasDataTable_ = false;
    EdgeMode edgeMode_ = EdgeMode::TRUNCATED;
    bool exactWeights_ = false;
    bool hideDataTableContents_ = true;
    std::vector<StatementList> presets_;
    // The shape each symbol had on an output at the last compile.
    struct ThenShape {
        int16_t symbol;
        int16_t output;
        SymbolDef def;
        SymbolShape shape;
    };
    std::vector<ThenShape> thenShapes_;
};

}  // namespace tavrel
