/*
 * Turns a parsed FCL function block into the text of a segment file. build resets all state, gives
 * each variable a range and turns its terms into symbols. Only if that raised no error does it
 * flatten each rule's condition into terms and connectives and record one IF line per conclusion,
 * then check aggregation by maximum. Errors pile up in errors_ up to MAX_ERRORS instead of
 * stopping at the first, so one pass reports many. symbols_ refers to variables_ by position, and
 * negated complements are appended to it as conditions ask for them.
 */
#include "exchange/FclSegmentBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/RuleBase.h"
#include "exchange/NumberText.h"
#include "exchange/TermPoints.h"
#include "language/SegmentRecords.h"

namespace tavrel {

namespace {

// How many terms a rule line holds before addRules wraps the condition onto a new indented line.
constexpr int TERMS_PER_LINE = 3;

// The test is made after narrowing to float, so a double such as 1e300, finite as a double,
// becomes infinity and is rejected; the segment holds single-precision numbers.
bool isFiniteFloat(double x) { return std::isfinite(static_cast<float>(x)); }

// Each value is written by shortestText, with ", " between values; an empty list gives an empty
// string.
std::string numbers(std::initializer_list<float> values) {
    std::string text;
    for (float v : values) text += (text.empty() ? "" : ", ") + shortestText(v);
    return text;
}

// The file's own name with anything unprintable replaced, safe inside a comment.
std::string printableBaseName(const std::string& path) {
    // With no '/', find_last_of gives npos and npos + 1 wraps to 0, so the whole path is kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    for (char& c : name) {
        if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
    }
    return name;
}

}  // namespace

// Returns false in every case so callers can write return fail(...); past MAX_ERRORS the message
// is dropped, but the call still fails.
bool FclSegmentBuilder::fail(int line, std::string message) {
    if (errors_.size() < MAX_ERRORS) errors_.push_back({line, std::move(message)});
    return false;
}

// Warnings have no cap, unlike errors.
void FclSegmentBuilder::warn(int line, std::string message) { warnings_.push_back({line, std::move(message)}); }

// A missing RANGE spans the points and values of the variable's terms.
bool FclSegmentBuilder::resolveRange(FclVariable& v) {
    // The range is taken from every singleton value and the x of every point; starting at plus and
    // minus HUGE_VAL lets the first of them set both bounds.
    if (!v.hasRange) {
        double lowest = HUGE_VAL;
        double highest = -HUGE_VAL;
        for (const FclTerm& term : v.terms) {
            if (term.shape == FclTerm::SINGLETON) {
                lowest = std::min(lowest, term.value);
                highest = std::max(highest, term.value);
            }
            for (const auto& point : term.points) {
                lowest = std::min(lowest, point.first);
                highest = std::max(highest, point.first);
            }
        }
        // With no terms, or with every x equal, lowest is not below highest and this fails; a NaN
        // also fails, since its comparisons are false.
        if (!(lowest < highest)) return fail(v.blockLine, v.name + " has no RANGE, and its terms span none");
        v.minimum = lowest;
        v.maximum = highest;
        v.hasRange = true;
        warn(v.blockLine, v.name + " has no RANGE: taken from its terms as (" + shortestText(static_cast<float>(lowest)) +
                              " .. " + shortestText(static_cast<float>(highest)) + ")");
    }
    // This runs for a written RANGE too: both bounds must stay finite and ordered as floats, so
    // bounds that round to the same float fail.
    if (!isFiniteFloat(v.minimum) || !isFiniteFloat(v.maximum) ||
        !(static_cast<float>(v.minimum) < static_cast<float>(v.maximum))) {
        return fail(v.blockLine, "RANGE of " + v.name + " cannot be held as single-precision numbers");
    }
    return true;
}

// Linear search with exact name comparison; the first match wins and -1 means absent.
int FclSegmentBuilder::variableIndex(const std::string& name) const {
    for (std::size_t i = 0; i < variables_.size(); ++i) {
        if (variables_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Term names are scoped to their variable, so two variables may share one.
int FclSegmentBuilder::symbolIndex(int variable, const std::string& name) const {
    for (std::size_t s = 0; s < symbols_.size(); ++s) {
        if (symbols_[s].variable == variable && symbols_[s].name == name) return static_cast<int>(s);
    }
    return -1;
}

// Points rising from degree 0 to one height t, holding it and falling back:
// FCL holds the first and last degrees beyond the points, so a shape that
// starts or ends at t reaches to the end of the range.
bool FclSegmentBuilder::symbolFromPoints(const FclVariable& variable, const FclTerm& term, Symbol& symbol) {
    // p is a copy that dropEngineEdgePoints may shorten; the call sits on the left of the || so it
    // runs for every term, and once set the flag stays set.
    Points p = term.points;
    truncatedEdges_ = dropEngineEdgePoints(p, variable.minimum, variable.maximum) || truncatedEdges_;
    const std::string what = "term " + term.name + " of " + variable.name;
    double top = 0.0;
    // Each point must be finite as a float, have an x no smaller than the one before, and a degree
    // in 0 .. 1; top ends as the largest degree.
    for (std::size_t k = 0; k < p.size(); ++k) {
        if (!isFiniteFloat(p[k].first) || !isFiniteFloat(p[k].second)) return fail(term.line, what + ": number out of range");
        if (k > 0 && p[k].first < p[k - 1].first) return fail(term.line, what + ": points must be in ascending order");
        if (p[k].second < 0.0 || p[k].second > 1.0) {
            return fail(term.line, what + ": degree " + shortestText(static_cast<float>(p[k].second)) +
                                       " outside 0 .. 1");
        }
        top = std::max(top, p[k].second);
    }
    // An empty list or all-zero degrees fail here, which guarantees a nonzero degree so the two
    // while loops below stop inside p.
    if (!(top > 0.0)) return fail(term.line, what + " never rises above degree 0");
    std::size_t first = 0;
    while (p[first].second == 0.0) ++first;
    std::size_t last = p.size() - 1;
    while (p[last].second == 0.0) --last;
    // Every point from first to last must equal top and every other must be exactly 0;
    // (0,0)(1,1)(2,1)(3,0) passes with first 1 and last 2, while (0,0)(1,0.5)(2,1)(3,0) fails.
    for (std::size_t k = 0; k < p.size(); ++k) {
        const bool inCore = k >= first && k <= last;
        if (p[k].second != (inCore ? top : 0.0)) {
            return fail(term.line, what + " is not a trapezoid (one height, rising and falling straight)");
        }
    }
    // Where the core begins at the first point or ends at the last, the shape is stretched to the
    // range's end, as FCL holds degrees beyond the points.
    const double lowest = std::min(p[first].first, variable.minimum);
    const double highest = std::max(p[last].first, variable.maximum);
    // With a zero point before the core, the foot is that point and the shoulder the first core
    // point; otherwise both become lowest. For (2,1)(5,1)(7,0) in range 0 .. 10: below = low = 0,
    // high = 5, above = 7.
    symbol.below = static_cast<float>(first > 0 ? p[first - 1].first : lowest);
    symbol.low = static_cast<float>(first > 0 ? p[first].first : lowest);
    symbol.high = static_cast<float>(last + 1 < p.size() ? p[last].first : highest);
    symbol.above = static_cast<float>(last + 1 < p.size() ? p[last + 1].first : highest);
    // truth holds the plateau height, 1 for a full trapezoid.
    symbol.truth = static_cast<float>(top);
    return true;
}

// Every term is tried so that all its errors are reported; ok records whether any failed, and
// symbols are appended in term order.
bool FclSegmentBuilder::addSymbols(const FclVariable& variable, int index) {
    bool ok = true;
    for (const FclTerm& term : variable.terms) {
        // Starts with zero edges, a height of 1 and no center; each branch below fills in the
        // shape.
        Symbol symbol{term.name, index, 0, 0, 0, 0, 1.0f, 0, false};
        if (term.shape == FclTerm::SINGLETON) {
            if (!variable.output) {
                ok = fail(term.line, "term " + term.name + " of input " + variable.name + " is a singleton; inputs need shapes");
                continue;
            }
            if (!isFiniteFloat(term.value)) {
                ok = fail(term.line, "term " + term.name + ": number out of range");
                continue;
            }
            float x = static_cast<float>(term.value);
            // A singleton outside its range is clamped and warned about, e.g. 12 in range 0 .. 10
            // is taken as 10; the singleton then holds all four edges and the center.
            const float held = std::clamp(x, static_cast<float>(variable.minimum), static_cast<float>(variable.maximum));
            if (held != x) {
                warn(term.line, "term " + term.name + " of " + variable.name + " at " + shortestText(x) +
                                    " lies outside its RANGE: taken as " + shortestText(held));
                x = held;
            }
            symbol.below = symbol.low = symbol.high = symbol.above = symbol.center = x;
            symbol.hasCenter = true;
        } else {
            // A term in error still stands, so that its rules find it.
            ok = symbolFromPoints(variable, term, symbol) && ok;
            // Set for any shaped output term, even one in error, so build adds the note that such
            // terms act through their centers.
            shapedOutputs_ = shapedOutputs_ || variable.output;
            if (term.hasCenter) {
                symbol.center = static_cast<float>(term.center);
                symbol.hasCenter = true;
            }
        }
        // Checked after the term is converted, and the error returns at once, so the variable's
        // remaining terms are not added.
        if (symbols_.size() >= static_cast<std::size_t>(MAX_SYMBOLS)) {
            return fail(term.line, "more than " + std::to_string(MAX_SYMBOLS) + " terms");
        }
        symbols_.push_back(symbol);
    }
    return ok;
}

// NOT of a shoulder is the opposite shoulder; other shapes have no trapezoid complement.
int FclSegmentBuilder::negatedSymbol(int variable, int symbol, int line) {
    // A copy, not a reference: the push_back at the end can reallocate symbols_.
    const Symbol s = symbols_[symbol];
    const FclVariable& v = variables_[variable];
    const std::string name = "NOT_" + s.name;
    // A complement already made for this variable is reused, so a term negated in several rules
    // gets a single NOT_ symbol; the lookup also finds a written term of that name.
    if (const int existing = symbolIndex(variable, name); existing >= 0) return existing;
    const auto minimum = static_cast<float>(v.minimum);
    const auto maximum = static_cast<float>(v.maximum);
    Symbol complement{name, variable, 0, 0, 0, 0, 1.0f, 0, false};
    // Exact comparison: a plateau of 0.999 has no complement.
    if (s.truth != 1.0f) {
        fail(line, "NOT " + s.name + ": only a term of height 1 has a complement");
        return -1;
    }
    // A left shoulder (plateau reaching the minimum, ending before the maximum) gets a complement
    // rising where it falls and held to the maximum: (0,0,3,5) in 0 .. 10 gives (3,5,10,10). A
    // right shoulder mirrors this; a term reaching both ends or neither fails.
    if (s.low <= minimum && s.high < maximum) {
        complement.below = s.high;
        complement.low = s.above;
        complement.high = complement.above = maximum;
    } else if (s.high >= maximum && s.low > minimum) {
        complement.below = complement.low = minimum;
        complement.high = s.below;
        complement.above = s.low;
    } else {
        fail(line, "NOT " + s.name + ": its complement is not a trapezoid (only shoulders can be negated)");
        return -1;
    }
    // The name is checked only after the shape has been accepted.
    if (name.size() > static_cast<std::size_t>(MAX_NAME_LENGTH)) {
        fail(line, "NOT " + s.name + ": the name " + name + " of its complement is too long");
        return -1;
    }
    if (symbols_.size() >= static_cast<std::size_t>(MAX_SYMBOLS)) {
        fail(line, "more than " + std::to_string(MAX_SYMBOLS) + " terms");
        return -1;
    }
    symbols_.push_back(complement);
    return static_cast<int>(symbols_.size() - 1);
}

// The terms of a condition in the order written.
bool FclSegmentBuilder::collectTerms(const FclCondition& c, std::vector<Term>& terms) {
    // Left is visited before right, so terms come out in the written order; for an operator, &&
    // stops at the first failing side.
    if (c.kind != FclCondition::TERM) return collectTerms(*c.left, terms) && collectTerms(*c.right, terms);
    const int v = variableIndex(c.variable);
    if (v < 0) return fail(c.line, "unknown variable " + c.variable);
    if (variables_[v].output) return fail(c.line, "output " + c.variable + " used in a condition");
    int s = symbolIndex(v, c.term);
    if (s < 0) return fail(c.line, c.variable + " has no term " + c.term);
    // A negated term is replaced by its complement's index; negatedSymbol has already reported any
    // failure.
    if (c.negated && (s = negatedSymbol(v, s, c.line)) < 0) return false;
    // Checked after negation, so A IS x OR NOT A IS x also fails.
    for (const Term& t : terms) {
        if (t.variable == v) return fail(c.line, c.variable + " is named twice; a rule holds one term per variable");
    }
    terms.push_back({v, s});
    return true;
}

// The engine folds the terms left to right in variable order. AND alone or
// OR alone may come in any order; mixed, the condition must already be that
// fold: ((a op b) op c) with a, b, c in declaration order.
bool FclSegmentBuilder::flatten(const FclCondition& c, Condition& flat) {
    if (!collectTerms(c, flat.terms)) return false;
    bool hasAnd = false;
    bool hasOr = false;
    std::vector<const FclCondition*> operators;  // from the last term back to the second
    // Walks only the left spine from the root; for ((a op1 b) op2 c), operators ends as [op2,
    // op1], one per term after the first.
    for (const FclCondition* node = &c; node->kind != FclCondition::TERM; node = node->left.get()) {
        operators.push_back(node);
        hasAnd = hasAnd || node->kind == FclCondition::AND;
        hasOr = hasOr || node->kind == FclCondition::OR;
    }
    // Counts differ only when some operator's right side is itself a group; the whole tree is then
    // scanned for the kinds it uses.
    if (operators.size() + 1 != flat.terms.size()) {
        // Some operator has a group on its right: only one kind of operator may appear.
        std::vector<const FclCondition*> pending{&c};
        while (!pending.empty()) {
            const FclCondition* node = pending.back();
            pending.pop_back();
            if (node->kind == FclCondition::TERM) continue;
            hasAnd = hasAnd || node->kind == FclCondition::AND;
            hasOr = hasOr || node->kind == FclCondition::OR;
            pending.push_back(node->left.get());
            pending.push_back(node->right.get());
        }
        if (hasAnd && hasOr) {
            return fail(c.line, "this mix of AND and OR cannot be said: the segment folds terms left to right in "
                                "variable order");
        }
    }
    if (!(hasAnd && hasOr)) {
        // With one kind only the order does not matter, so terms are sorted into variable order
        // and every connective is AND, or every one OR when hasOr; a lone term also ends here.
        std::sort(flat.terms.begin(), flat.terms.end(), [](const Term& a, const Term& b) { return a.variable < b.variable; });
        flat.joinedByAnd.assign(flat.terms.size(), !hasOr);
        return true;
    }
    // Mixed operators: sorting would change the meaning, so the written spine must already be in
    // variable order.
    for (std::size_t k = 1; k < flat.terms.size(); ++k) {
        if (flat.terms[k].variable < flat.terms[k - 1].variable) {
            return fail(c.line, "AND and OR mixed with the variables out of their declared order cannot be said: "
                                "the segment folds terms left to right in variable order");
        }
    }
    // joinedByAnd[k] is the operator just before term k, found counting from the end of operators:
    // with three terms, k = 1 reads operators[1] (op1) and k = 2 reads operators[0] (op2); entry 0
    // stays unused.
    flat.joinedByAnd.assign(flat.terms.size(), true);
    for (std::size_t k = 1; k < flat.terms.size(); ++k) {
        flat.joinedByAnd[k] = operators[flat.terms.size() - 1 - k]->kind == FclCondition::AND;
    }
    return true;
}

// The condition text is built once and shared by every conclusion of the rule, each getting its
// own IF line; a condition that fails to flatten records nothing.
bool FclSegmentBuilder::addRules(const FclRule& rule) {
    Condition flat;
    if (!flatten(*rule.condition, flat)) return false;
    std::string condition;
    for (std::size_t k = 0; k < flat.terms.size(); ++k) {
        const Term& t = flat.terms[k];
        // Term k starts a new indented line when k is a multiple of TERMS_PER_LINE: with four
        // terms, the fourth (k = 3) begins a fresh line.
        if (k > 0) condition += k % TERMS_PER_LINE == 0 ? "\n   " : " ";
        if (k > 0) condition += flat.joinedByAnd[k] ? "AND " : "OR ";
        condition += variables_[t.variable].name + " IS " + symbols_[t.symbol].name;
    }
    for (const FclConclusion& conclusion : rule.conclusions) {
        const int v = variableIndex(conclusion.variable);
        // Any error here makes build return false, so lines already pushed for this rule are never
        // written.
        if (v < 0 || !variables_[v].output) return fail(rule.line, conclusion.variable + " is not an output");
        if (symbolIndex(v, conclusion.term) < 0) return fail(rule.line, conclusion.variable + " has no term " + conclusion.term);
        // Counted per output variable index; build sizes rulesPerOutput_ to the block's variables.
        if (++rulesPerOutput_[v] > RuleBase::MAX_RULES) {
            return fail(rule.line, "more than " + std::to_string(RuleBase::MAX_RULES) + " rules for " + conclusion.variable);
        }
        ruleLines_.push_back("IF " + condition + " THEN " + conclusion.variable + " IS " + conclusion.term);
    }
    return true;
}

// One IN or OUT line per variable with its float range ("IN  " padded to the width of "OUT "),
// then one SYMBOL line per symbol, NOT_ complements included. A center adds the height and center;
// otherwise a height is added only when it is not 1.
std::string FclSegmentBuilder::declarations() const {
    std::string text;
    for (const FclVariable& v : variables_) {
        text += std::string(v.output ? "OUT " : "IN  ") + v.name + " (" +
                numbers({static_cast<float>(v.minimum), static_cast<float>(v.maximum)}) + ")\n";
    }
    text += "\n";
    for (const Symbol& s : symbols_) {
        text += "SYMBOL " + s.name + " OF " + variables_[s.variable].name + " (" +
                numbers({s.below, s.low, s.high, s.above});
        if (s.hasCenter) {
            text += ", " + numbers({s.truth, s.center});
        } else if (s.truth != 1.0f) {
            text += ", " + shortestText(s.truth);
        }
        text += ")\n";
    }
    return text;
}

// Terms concluded by two rules of one block: aggregation by maximum (FCL's
// ACCU : MAX, a .fis AggMethod max) takes the larger degree of the two, the
// segment adds their weights.
void FclSegmentBuilder::checkAccumulation() {
    // Runs only when the block set aggregation by maximum, whose line is nonzero. Each conclusion
    // is compared with every earlier rule of the same block, so a conclusion shared by three rules
    // is reported twice for the third.
    if (block_->accumulateMaxLine == 0) return;
    std::vector<const FclRule*> seen;
    for (const FclRule& rule : block_->rules) {
        for (const FclConclusion& c : rule.conclusions) {
            for (const FclRule* other : seen) {
                if (other->block != rule.block) continue;
                const bool same = std::any_of(other->conclusions.begin(), other->conclusions.end(), [&c](const FclConclusion& o) {
                    return o.variable == c.variable && o.term == c.term;
                });
                if (same) {
                    fail(rule.line, "aggregation by maximum (line " + std::to_string(block_->accumulateMaxLine) + ") takes the larger of rules " +
                                        other->label + " and " + rule.label + ", which both conclude " + c.variable + " IS " +
                                        c.term + "; a segment adds their weights");
                }
            }
        }
        seen.push_back(&rule);
    }
}

// What an output takes where no rule fires, in the segment's own statements:
// a start value in INITIALIZATION, a value in every cycle in PRE_PROCESSING
// (the rules replace it when one fires).
std::string FclSegmentBuilder::defaultSections() const {
    std::string initialization;
    std::string preProcessing;
    for (const FclVariable& v : variables_) {
        // HOLD outputs get no statement; a VALUE default goes to PRE_PROCESSING and any other to
        // INITIALIZATION.
        if (!v.output || v.whenNoRuleFires == FclVariable::HOLD) continue;
        const float value = static_cast<float>(v.defaultValue);
        // The value taken as an output's start is 0 clamped into its range, e.g. 2 for range 2 ..
        // 8; a START_VALUE equal to it is not written.
        const float start = std::clamp(0.0f, static_cast<float>(v.minimum), static_cast<float>(v.maximum));
        if (v.whenNoRuleFires == FclVariable::START_VALUE && value == start) continue;  // where a value starts anyway
        // A negative value is written as "- " followed by the text of its magnitude.
        const std::string assignment =
            "  " + v.name + " = " + (value < 0.0f ? "- " + shortestText(-value) : shortestText(value)) + " ;\n";
        (v.whenNoRuleFires == FclVariable::VALUE ? preProcessing : initialization) += assignment;
    }
    // With nothing to assign no section is written; otherwise INITIALIZATION is opened even when
    // only PRE_PROCESSING has statements.
    if (initialization.empty() && preProcessing.empty()) return {};
    std::string text = "\n! DEFAULT: what an output takes where no rule fires.\nINITIALIZATION\n" + initialization;
    if (!preProcessing.empty()) text += "PRE_PROCESSING\n" + preProcessing;
    return text + "END\n";
}

// Every member is reset so a builder can be reused; variables_ is a copy, so resolveRange can fill
// ranges without touching the block, and warnings start from the parser's.
bool FclSegmentBuilder::build(const FclFunctionBlock& block, const std::string& source, std::string& segmentText) {
    block_ = &block;
    variables_ = block.variables;
    symbols_.clear();
    ruleLines_.clear();
    errors_.clear();
    warnings_ = block.warnings;
    rulesPerOutput_.assign(block.variables.size(), 0);
    shapedOutputs_ = false;
    truncatedEdges_ = false;
    bool anyOutput = false;
    for (std::size_t i = 0; i < variables_.size(); ++i) {
        FclVariable& v = variables_[i];
        anyOutput = anyOutput || v.output;
        // A variable whose range fails gets no symbols; the error stops build before rules would
        // look for its terms.
        if (!resolveRange(v)) continue;
        if (!v.output && (v.name == "TIME" || v.name == "CLOCK" || v.name == "DATE")) {
            warn(v.line, "input " + v.name + ": a system feeds an input of this name from its clock");
        }
        // The result is not needed: any failure is already in errors_.
        addSymbols(v, static_cast<int>(i));
    }
    if (!anyOutput) fail(1, "FUNCTION_BLOCK " + block.name + " has no VAR_OUTPUT");
    if (block.rules.empty()) fail(1, "FUNCTION_BLOCK " + block.name + " has no RULE");
    if (!errors_.empty()) return false;  // rules would name terms that are not there
    // Every rule is processed even after one fails, so all their errors are collected.
    for (const FclRule& rule : block.rules) addRules(rule);
    checkAccumulation();
    if (!errors_.empty()) return false;
    // The source is cut to its printable base name because it sits inside a comment line.
    segmentText = "! Imported by tvrsim from FUNCTION_BLOCK " + block.name + " of " + printableBaseName(source) + ".\n";
    if (shapedOutputs_) {
        segmentText += "! Output terms given as shapes act through their centers (the weighted mean of\n"
                       "! the fired rules' centers, as COGS does with singletons).\n";
    }
    segmentText += "SEGMENT " + block.name + "\n";
    // The exact flags are left out once any term carried truncated edge points.
    if (!truncatedEdges_) {
        segmentText += "EXACT_EDGES    ! edges run from foot to shoulder as written\n"
                       "EXACT_WEIGHTS  ! rules weigh their whole degree\n";
    }
    segmentText += declarations() + "\n";
    for (const std::string& line : ruleLines_) segmentText += line + "\n";
    segmentText += defaultSections();
    segmentText += "END " + block.name + "\n";
    return true;
}

}  // namespace tavrel
