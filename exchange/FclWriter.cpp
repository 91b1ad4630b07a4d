/*
 * Writes a loaded segment as an FCL function block. write checks the segment and its names, splits
 * rule variables into inputs and outputs, marks each rule usable or not, drops variables no usable
 * rule uses and names the remaining terms. It then emits the VAR sections, one FUZZIFY per input,
 * and one DEFUZZIFY and one RULEBLOCK per output. What FCL cannot express is recorded in
 * omissions_ and listed in the leading comment; inputs_ and outputs_ hold variable indices in
 * declaration order, and inputTerms and outputTerms run parallel to them.
 */
#include "exchange/FclWriter.h"

#include <algorithm>

#include "engine/FuzzySet.h"
#include "engine/RuleBase.h"
#include "engine/ScaledValue.h"
#include "exchange/NumberText.h"
#include "exchange/SectionNames.h"
#include "exchange/TermPoints.h"
#include "language/NameText.h"
#include "language/Segment.h"

namespace tavrel {

namespace {

// Writes "(x, y)" with each number as shortestText gives it.
std::string point(float x, float y) {
    std::string text("(");
    text.append(shortestText(x)).append(", ").append(shortestText(y)).append(")");
    return text;
}

}  // namespace

FclWriter::FclWriter(Segment& segment) : segment_(segment) {}

std::string FclWriter::plainName(int16_t variable) const {
    return withoutBlank(segment_.variableNameAt(variable));
}

// Only variables the rules use are kept; one that is both an input and an output, or a name that
// is not a plain identifier, stops the write.
bool FclWriter::collectVariables() {
    for (int16_t i = 0; i < segment_.variableCount(); ++i) {
        const VariableRecord& v = segment_.variable(i);
        if (!v.ruleInput && !v.ruleOutput) continue;
        const std::string name = plainName(i);
        if (!isPlainIdentifier(name)) {
            error_ = "variable name '" + name + "' cannot be written in FCL";
            return false;
        }
        if (v.ruleInput && v.ruleOutput) {
            error_ = "variable " + name + " is both an input and an output of the rules; FCL cannot say that";
            return false;
        }
        (v.ruleInput ? inputs_ : outputs_).push_back(i);
    }
    if (outputs_.empty()) {
        error_ = "segment " + segment_.name() + " has no rules to write";
        return false;
    }
    return true;
}

// n counts from 0 but is reported from 1; the checks run in this order, so each unusable rule is
// noted once, with its first reason.
bool FclWriter::usable(const RuleRecord& record, int n) {
    const std::string number = std::to_string(n + 1);
    if (record.indexInRuleBase < 0) {
        omissions_.push_back("rule " + number + ": not compiled (its rule base was full)");
        return false;
    }
    if (record.relative) {
        omissions_.push_back("rule " + number + ": relative THEN (" +
                             withoutBlank(segment_.symbolName(record.outputSymbol)) + ")");
        return false;
    }
    if (!record.enabled) {
        omissions_.push_back("rule " + number + ": switched off");
        return false;
    }
    if (std::none_of(inputs_.begin(), inputs_.end(),
                     [&record](int16_t v) { return record.connective[v] != Connective::NONE; })) {
        omissions_.push_back("rule " + number + ": no IF part");
        return false;
    }
    return true;
}

// Symbols the usable rules lay on the variable, in declaration order, each
// with a name FCL can use.
std::vector<FclWriter::Term> FclWriter::termsOf(int16_t variable, bool output) {
    // Only symbols that usable rules lay on this variable become terms: as consequent for an
    // output, as antecedent for an input. They are kept in symbol index order.
    std::vector<bool> used(segment_.symbolCount(), false);
    for (int16_t n = 0; n < segment_.ruleCount(); ++n) {
        if (!usableRules_[n]) continue;
        const RuleRecord* r = segment_.ruleRecordAt(n);
        if (output && r->outputVariable == variable) used[r->outputSymbol] = true;
        if (!output && r->connective[variable] != Connective::NONE) used[r->symbol[variable]] = true;
    }
    std::vector<Term> terms;
    const auto taken = [&terms](const std::string& name) {
        return std::any_of(terms.begin(), terms.end(), [&](const Term& t) { return t.name == name; });
    };
    int renamed = 0;
    for (int16_t s = 0; s < segment_.symbolCount(); ++s) {
        if (!used[s]) continue;
        const std::string written = withoutBlank(segment_.symbolName(s));
        std::string name = written;
        // A name that is not a plain identifier or that an earlier term already took becomes
        // TERM_1, TERM_2, ... (numbered per variable, skipping names taken), and the rename is
        // noted.
        if (!isPlainIdentifier(name) || taken(name)) {
            do name = "TERM_" + std::to_string(++renamed);
            while (taken(name));
            omissions_.push_back("symbol '" + written + "' of " + plainName(variable) + " written as " + name +
                                 " (FCL needs a plain name)");
        }
        terms.push_back({s, name});
    }
    return terms;
}

std::string FclWriter::inputTermPoints(int16_t symbol, const ScaledValue& value) const {
    std::string text;
    // Points as the engine computes them from the symbol's shape under the segment's edge mode,
    // separated by spaces.
    for (const auto& [x, degree] : enginePoints(segment_.symbolShape(symbol, value), value, segment_.edgeMode())) {
        if (!text.empty()) text += ' ';
        text += point(static_cast<float>(x), static_cast<float>(degree));
    }
    return text;
}

// The consequent's center, in units that read back as the same code.
std::string FclWriter::outputTermValue(int16_t symbol, const ScaledValue& value) const {
    // The center the engine's rules use for the symbol.
    return shortestText(valueOfCode(value, segment_.buildSet(symbol, &value)->center()));
}

std::string FclWriter::ruleText(int n, const RuleRecord& r, const std::vector<std::vector<Term>>& inputTerms,
                                const std::vector<Term>& outputTerms) const {
    // Gives an empty name when the symbol is not among the terms.
    const auto nameOf = [](const std::vector<Term>& terms, int16_t symbol) {
        for (const Term& t : terms) {
            if (t.symbol == symbol) return t.name;
        }
        return std::string();
    };
    std::string condition;
    Connective previous = Connective::NONE;
    // Inputs are walked in declaration order, the order the engine folds in; the first term
    // written takes no connective.
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        const int16_t v = inputs_[k];
        const Connective connective = r.connective[v];
        if (connective == Connective::NONE) continue;
        const std::string term = plainName(v) + " is " + nameOf(inputTerms[k], r.symbol[v]);
        if (condition.empty()) {
            condition = term;
            continue;
        }
        if (connective != Connective::AND && connective != Connective::OR) continue;
        // The engine folds left to right in variable order; parentheses keep that order.
        if (previous != Connective::NONE && previous != connective) condition = "(" + condition + ")";
        condition += (connective == Connective::AND ? " and " : " or ") + term;
        previous = connective;
    }
    return "  RULE " + std::to_string(n + 1) + " : if " + condition + " then " + plainName(r.outputVariable) +
           " is " + nameOf(outputTerms, r.outputSymbol) + ";\n";
}

// An output whose rules all stay out (relative THEN, switched off) would be
// a DEFUZZIFY without TERM, and an input they alone use a FUZZIFY without
// TERM: neither can be read, so both stay out too.
bool FclWriter::dropVariablesWithoutRules() {
    // Counts only usable rules; outputs are dropped first, then inputs, each with a note.
    const auto hasRule = [this](int16_t v, bool output) {
        for (int16_t n = 0; n < segment_.ruleCount(); ++n) {
            const RuleRecord* r = segment_.ruleRecordAt(n);
            if (!usableRules_[n]) continue;
            if (output ? r->outputVariable == v : r->connective[v] != Connective::NONE) return true;
        }
        return false;
    };
    for (bool output : {true, false}) {
        std::vector<int16_t>& variables = output ? outputs_ : inputs_;
        std::erase_if(variables, [&](int16_t v) {
            if (hasRule(v, output)) return false;
            omissions_.push_back(std::string(output ? "output " : "input ") + plainName(v) + ": no rule FCL can say uses it");
            return true;
        });
    }
    if (outputs_.empty()) {
        error_ = "segment " + segment_.name() + " has no rule FCL can say";
        return false;
    }
    return true;
}

// Notes variables outside the rules, non-empty sections, an ENABLE condition, presets, a nonzero
// cycle time and output gains other than 1.
void FclWriter::noteWhatIsLeftOut() {
    for (int16_t i = 0; i < segment_.variableCount(); ++i) {
        const VariableRecord& v = segment_.variable(i);
        if (!v.ruleInput && !v.ruleOutput) omissions_.push_back("variable " + plainName(i) + ": not used by the rules");
    }
    for (const SectionName& section : SECTION_NAMES) {
        if (!segment_.section(section.which).empty()) omissions_.push_back(std::string(section.keyword) + " section");
    }
    if (segment_.enableStatement() != nullptr) omissions_.push_back("ENABLE condition");
    if (segment_.presetCount() > 0) omissions_.push_back(std::to_string(segment_.presetCount()) + " preset(s)");
    if (segment_.cycleTime() != 0.0f) omissions_.push_back("CYCLE_TIME " + shortestText(segment_.cycleTime()));
    for (int16_t o = 0; o < segment_.outputCount(); ++o) {
        const RuleBase* base = segment_.ruleBase(o);
        if (base != nullptr && base->gain() != 1.0f) {
            omissions_.push_back("gain " + shortestText(base->gain()) + " of output " +
                                 plainName(segment_.outputVariable(o)));
        }
    }
}

bool FclWriter::write(std::string& text) {
    // Lists are reset so a writer can write again; usableRules_ is refilled below.
    omissions_.clear();
    inputs_.clear();
    outputs_.clear();
    if (!segment_.ready()) {
        error_ = "segment " + segment_.name() + " did not load";
        return false;
    }
    if (!isPlainIdentifier(segment_.name())) {
        error_ = "segment name '" + segment_.name() + "' cannot be written in FCL";
        return false;
    }
    if (!collectVariables()) return false;
    usableRules_.assign(segment_.ruleCount(), false);
    for (int16_t n = 0; n < segment_.ruleCount(); ++n) {
        const RuleRecord* r = segment_.ruleRecordAt(n);
        // A missing rule record counts as unusable without a note.
        usableRules_[n] = r != nullptr && usable(*r, n);
    }
    if (!dropVariablesWithoutRules()) return false;
    std::vector<std::vector<Term>> inputTerms;
    // Terms are named after the drop, so only variables still written get them.
    for (int16_t v : inputs_) inputTerms.push_back(termsOf(v, false));
    std::vector<std::vector<Term>> outputTerms;
    for (int16_t v : outputs_) outputTerms.push_back(termsOf(v, true));
    // Called after the terms are named, so the rename notes come before these in the list.
    noteWhatIsLeftOut();

    std::string body = "FUNCTION_BLOCK " + segment_.name() + "\n\nVAR_INPUT\n";
    for (int16_t v : inputs_) body += "  " + plainName(v) + " : REAL;\n";
    body += "END_VAR\n\nVAR_OUTPUT\n";
    for (int16_t v : outputs_) body += "  " + plainName(v) + " : REAL;\n";
    body += "END_VAR\n";
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        const ScaledValue& value = *segment_.variable(inputs_[k]).value;
        body += "\nFUZZIFY " + plainName(inputs_[k]) + "\n  RANGE := (" + shortestText(value.minimum()) + " .. " +
                shortestText(value.maximum()) + ");\n";
        for (const Term& t : inputTerms[k]) body += "  TERM " + t.name + " := " + inputTermPoints(t.symbol, value) + ";\n";
        body += "END_FUZZIFY\n";
    }
    for (std::size_t k = 0; k < outputs_.size(); ++k) {
        const int16_t v = outputs_[k];
        const ScaledValue& value = *segment_.output(segment_.variable(v).outputIndex);
        // DEFAULT is 0 when the range holds 0, otherwise the minimum: range 2 .. 8 gives 2.
        const bool holdsZero = value.minimum() <= 0.0f && value.maximum() >= 0.0f;
        body += "\nDEFUZZIFY " + plainName(v) + "\n  RANGE := (" + shortestText(value.minimum()) + " .. " +
                shortestText(value.maximum()) + ");\n";
        for (const Term& t : outputTerms[k]) body += "  TERM " + t.name + " := " + outputTermValue(t.symbol, value) + ";\n";
        body += "  METHOD : COGS;\n  DEFAULT := " + shortestText(holdsZero ? 0.0f : value.minimum()) + " | NC;\nEND_DEFUZZIFY\n";
    }
    for (std::size_t k = 0; k < outputs_.size(); ++k) {
        // One RULEBLOCK per output, named after it, holding only that output's usable rules, with
        // the operators MIN, MAX and MIN.
        body += "\nRULEBLOCK " + plainName(outputs_[k]) + "\n  AND : MIN;\n  OR : MAX;\n  ACT : MIN;\n";
        for (int16_t n = 0; n < segment_.ruleCount(); ++n) {
            const RuleRecord& r = *segment_.ruleRecordAt(n);
            if (usableRules_[n] && r.outputVariable == outputs_[k]) body += ruleText(n, r, inputTerms, outputTerms[k]);
        }
        body += "END_RULEBLOCK\n";
    }
    body += "\nEND_FUNCTION_BLOCK\n";

    // The leading comment describes the segment's edge mode and weighting, so a reader knows how
    // the degrees were computed.
    text = "// Segment " + segment_.name() + " written as FCL by tvrsim. Input terms are the degrees the\n";
    text += segment_.edgeMode() == EdgeMode::EXACT
                ? "// engine computes at the values of its codes (exact edges).\n"
                : "// engine computes at the values of its codes: an edge's integer slope may add a\n"
                  "// point next to its shoulder or foot.\n";
    text += segment_.exactWeights()
                ? "// An output is set where some rule reaches a degree of 0.002; then every rule\n"
                  "// weighs its whole degree.\n"
                : "// A rule fires from a degree of 0.002 on and weighs its degree in hundredths\n"
                  "// (0.0049 as 0.002 is a weight of 0).\n";
    if (!omissions_.empty()) {
        text += "// FCL cannot say these parts of the segment; they are left out or renamed:\n";
        for (const std::string& line : omissions_) text += "//   " + line + "\n";
    }
    // The header, a blank line, then the body; once the checks above pass, the write succeeds.
    text += "\n" + body;
    return true;
}

}  // namespace tavrel
