/*
 * Turns a token stream from FclTokenizer into the FclFunctionBlock model by recursive descent, one
 * parse method per construct, each consuming its own leading keyword. Every parse method returns
 * false after recording an error through fail or failAt. Its caller then calls skipStatement and
 * carries on, so one pass gathers many errors. parse keeps each block's errors apart and returns
 * only those of the chosen block plus any found outside all blocks, sorted by line. The cursor
 * position_ is the only state the methods share; unsupported FCL settings become errors here
 * rather than being approximated.
 */
#include "exchange/FclParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "language/SegmentRecords.h"

namespace tavrel {

namespace {

// Bounds how deeply parenthesised conditions may nest, which also bounds the mutual recursion of
// parseCondition and parseOperand.
constexpr int MAX_CONDITION_DEPTH = 40;

// Words that open or close a section; error recovery stops before any of them so that one bad
// statement cannot swallow the next section.
const char* const SECTION_WORDS[] = {"FUNCTION_BLOCK", "END_FUNCTION_BLOCK", "VAR_INPUT", "VAR_OUTPUT",
                                      "FUZZIFY", "DEFUZZIFY", "RULEBLOCK"};

std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Comma-separated block names for error messages, e.g. "A, B".
std::string joined(const std::vector<FclFunctionBlock>& blocks) {
    std::string names;
    for (const FclFunctionBlock& b : blocks) names += (names.empty() ? "" : ", ") + b.name;
    return names;
}

// Exact-name linear search over inputs and outputs together, so a name may be declared only once
// across both.
FclVariable* findVariable(FclFunctionBlock& block, const std::string& name) {
    for (FclVariable& v : block.variables) {
        if (v.name == name) return &v;
    }
    return nullptr;
}

}  // namespace

// Reads past the end return the last token instead of leaving the vector, so tokens_ must hold at
// least one token.
const FclToken& FclParser::peek(std::size_t ahead) const {
    return tokens_[std::min(position_ + ahead, tokens_.size() - 1)];
}

// Never moves past the last token, so loops that stop on the END kind cannot run off the vector.
const FclToken& FclParser::next() {
    const FclToken& token = peek();
    if (position_ + 1 < tokens_.size()) ++position_;
    return token;
}

bool FclParser::isName(const char* keyword, std::size_t ahead) const {
    return peek(ahead).kind == FclToken::NAME && peek(ahead).text == keyword;
}

bool FclParser::isSymbol(const char* symbol) const {
    return peek().kind == FclToken::SYMBOL && peek().text == symbol;
}

bool FclParser::isBlockStart() const {
    return std::any_of(std::begin(SECTION_WORDS), std::end(SECTION_WORDS), [this](const char* w) { return isName(w); });
}

// Drops errors once MAX_ERRORS is reached and always returns false, so callers can write "return
// failAt(...)" or "good = failAt(...)".
bool FclParser::failAt(int line, std::string message) {
    if (!full()) errors_.push_back({line, std::move(message)});
    return false;
}

bool FclParser::fail(std::string message) {
    const FclToken& token = peek();
    if (token.kind == FclToken::END) return failAt(token.line, message + " (found the end of the file)");
    return failAt(token.line, message + " (found '" + token.text + "')");
}

// Consumes tokens up to and including the next ";". It stops without consuming at the block's end
// word, at a section word or at the end of the file. After each consumed token it also stops
// before a RULE or TERM, so a statement missing its ";" does not eat the following rule or term.
void FclParser::skipStatement(const char* blockEnd) {
    while (peek().kind != FclToken::END && !isName(blockEnd) && !isBlockStart()) {
        const FclToken& token = next();
        if (token.kind == FclToken::SYMBOL && token.text == ";") return;
        if (isName("RULE") || isName("TERM")) return;
    }
}

bool FclParser::expectName(const char* keyword) {
    if (!isName(keyword)) return fail(std::string(keyword) + " expected");
    next();
    return true;
}

bool FclParser::expectSymbol(const char* symbol) {
    if (!isSymbol(symbol)) return fail(std::string("'") + symbol + "' expected");
    next();
    return true;
}

bool FclParser::readName(const char* what, std::string& name) {
    if (peek().kind != FclToken::NAME) return fail(std::string(what) + " expected");
    // An overlong name is reported and still consumed, so recovery starts after it.
    if (peek().text.size() > static_cast<std::size_t>(MAX_NAME_LENGTH)) {
        failAt(peek().line, std::string(what) + " '" + peek().text + "' is longer than " +
                                std::to_string(MAX_NAME_LENGTH) + " characters");
        next();
        return false;
    }
    name = next().text;
    return true;
}

bool FclParser::readNumber(double& value) {
    if (peek().kind != FclToken::NUMBER) return fail("number expected");
    value = next().number;
    return true;
}

// { FUNCTION_BLOCK ... END_FUNCTION_BLOCK }; errors of the blocks not chosen are dropped.
bool FclParser::parse(std::string_view text, FclFunctionBlock& block, const std::string& wanted) {
    errors_.clear();
    FclTokenizer tokenizer;
    // A tokenizer failure leaves a single error and no parse at all.
    if (!tokenizer.tokenize(text, tokens_)) return failAt(tokenizer.errorLine(), tokenizer.error());
    position_ = 0;
    std::vector<FclFunctionBlock> blocks;
    std::vector<std::vector<FclNote>> blockErrors;
    std::vector<FclNote> outside;
    // Each pass of the loop reads either one FUNCTION_BLOCK or one run of tokens outside any
    // block.
    while (peek().kind != FclToken::END && !full()) {
        if (!isName("FUNCTION_BLOCK")) {
            if (blocks.empty()) {
                fail("FUNCTION_BLOCK expected");
            } else {
                fail("nothing may follow END_FUNCTION_BLOCK but another FUNCTION_BLOCK");
            }
            // Errors outside blocks are set apart in outside, because errors_ is reused to collect
            // one block's errors at a time.
            outside.insert(outside.end(), errors_.begin(), errors_.end());
            errors_.clear();
            // At least one token is consumed, so the loop always advances, up to the next
            // FUNCTION_BLOCK or the end.
            do next();
            while (peek().kind != FclToken::END && !isName("FUNCTION_BLOCK"));
            continue;
        }
        blocks.emplace_back();
        parseFunctionBlock(blocks.back());
        // Errors are kept per block, so that those of blocks not chosen can be dropped later.
        blockErrors.push_back(std::move(errors_));
        errors_.clear();
    }
    errors_ = std::move(outside);
    if (blocks.empty()) {
        if (errors_.empty()) fail("FUNCTION_BLOCK expected");
        return false;
    }
    std::size_t chosen = 0;
    // Several blocks and no name given is an error, not a silent choice of the first.
    if (wanted.empty() && blocks.size() > 1) {
        return failAt(1, "the file holds " + std::to_string(blocks.size()) + " function blocks (" + joined(blocks) +
                             "); choose one with --block NAME");
    }
    if (!wanted.empty()) {
        // The wanted name is compared in upper case, so "tank" selects a block read as TANK.
        const std::string name = upperCase(wanted);
        while (chosen < blocks.size() && blocks[chosen].name != name) ++chosen;
        if (chosen == blocks.size()) return failAt(1, "no FUNCTION_BLOCK " + wanted + " (the file holds " + joined(blocks) + ")");
    }
    for (FclNote& note : blockErrors[chosen]) {
        if (!full()) errors_.push_back(std::move(note));
    }
    // Errors from outside the blocks and from the chosen block are merged here, so they are
    // ordered by line.
    std::sort(errors_.begin(), errors_.end(), [](const FclNote& a, const FclNote& b) { return a.line < b.line; });
    // The chosen block is handed back even when errors remain; the return value tells whether it
    // can be used.
    block = std::move(blocks[chosen]);
    return errors_.empty();
}

// FUNCTION_BLOCK name { declarations | blocks } END_FUNCTION_BLOCK
bool FclParser::parseFunctionBlock(FclFunctionBlock& block) {
    // Consumes the FUNCTION_BLOCK keyword.
    next();
    // When the name is bad, one token is skipped unless it already opens a section, so the loop
    // below starts on a section word.
    if (!readName("function block name", block.name) && !isBlockStart()) next();
    while (!isName("END_FUNCTION_BLOCK")) {
        if (full()) return false;
        // Reaching another FUNCTION_BLOCK means this one was never closed.
        if (peek().kind == FclToken::END || isName("FUNCTION_BLOCK")) return fail("END_FUNCTION_BLOCK expected");
        if (isName("VAR_INPUT") || isName("VAR_OUTPUT")) {
            parseDeclarations(block, isName("VAR_OUTPUT"));
        } else if (isName("FUZZIFY") || isName("DEFUZZIFY")) {
            parseVariableBlock(block, isName("DEFUZZIFY"));
        } else if (isName("RULEBLOCK")) {
            parseRuleBlock(block);
        } else {
            fail("VAR_INPUT, VAR_OUTPUT, FUZZIFY, DEFUZZIFY, RULEBLOCK or END_FUNCTION_BLOCK expected");
            // Skips to the next section word; END_FUNCTION_BLOCK is one of them, so the loop can
            // still end normally.
            do next();
            while (peek().kind != FclToken::END && !isBlockStart());
        }
    }
    next();
    bool ok = true;
    for (const FclVariable& v : block.variables) {
        // blockLine is set by parseVariableBlock; zero here means the variable never got its
        // FUZZIFY or DEFUZZIFY.
        if (v.blockLine == 0) {
            ok = failAt(v.line, "variable " + v.name + " has no " + (v.output ? "DEFUZZIFY" : "FUZZIFY") + " block");
        }
    }
    return ok;
}

// VAR_INPUT { name : type ; } END_VAR
bool FclParser::parseDeclarations(FclFunctionBlock& block, bool output) {
    // Consumes VAR_INPUT or VAR_OUTPUT; output tells which one.
    next();
    bool ok = true;
    while (!isName("END_VAR")) {
        if (full()) return false;
        if (peek().kind == FclToken::END || isBlockStart()) return fail("END_VAR expected");
        FclVariable variable;
        variable.output = output;
        variable.line = peek().line;
        bool good = readName("variable name", variable.name) && expectSymbol(":");
        // Any name is taken as the type and not checked further.
        if (good && peek().kind != FclToken::NAME) good = fail("type expected");
        if (good) next();
        if (good && isSymbol(":=")) good = fail("a start value cannot be given to a rule variable");
        good = good && expectSymbol(";");
        if (good && findVariable(block, variable.name) != nullptr) {
            good = failAt(variable.line, "variable " + variable.name + " is declared twice");
        } else if (good && block.variables.size() >= static_cast<std::size_t>(MAX_VARIABLES)) {
            good = failAt(variable.line, "more than " + std::to_string(MAX_VARIABLES) + " variables");
        }
        if (good) {
            block.variables.push_back(std::move(variable));
        } else {
            ok = false;
            skipStatement("END_VAR");
        }
    }
    next();
    return ok;
}

// FUZZIFY name { RANGE | TERM } END_FUZZIFY, and DEFUZZIFY with its settings.
bool FclParser::parseVariableBlock(FclFunctionBlock& block, bool output) {
    const int line = next().line;
    const char* kind = output ? "DEFUZZIFY" : "FUZZIFY";
    const char* end = output ? "END_DEFUZZIFY" : "END_FUZZIFY";
    std::string name;
    // Reading an unknown or misplaced variable's block into scratch still reports that block's
    // errors without touching the model.
    FclVariable scratch;  // where a block of an unknown variable is read
    FclVariable* variable = &scratch;
    bool ok = readName("variable name", name);
    if (ok) {
        FclVariable* found = findVariable(block, name);
        // A FUZZIFY naming an output, or a DEFUZZIFY naming an input, counts as undeclared.
        if (found == nullptr || found->output != output) {
            ok = failAt(line, std::string(kind) + " of " + name + ", which is not declared in " +
                                  (output ? "VAR_OUTPUT" : "VAR_INPUT"));
        } else if (found->blockLine != 0) {
            ok = failAt(line, std::string("second ") + kind + " block of " + name);
        } else {
            variable = found;
            // Marks the variable as having its block, both for the second-block check and for
            // parseFunctionBlock's final check.
            variable->blockLine = line;
        }
    }
    bool method = false;
    bool defaultGiven = false;
    while (!isName(end)) {
        if (full()) return false;
        if (peek().kind == FclToken::END || isBlockStart()) return fail(std::string(end) + " expected");
        // Non-name tokens give an empty keyword and fall through to the error branch.
        const std::string keyword = peek().kind == FclToken::NAME ? peek().text : std::string();
        bool good = false;
        if (keyword == "RANGE") {
            good = parseRange(*variable);
        } else if (keyword == "TERM") {
            good = parseTerm(*variable);
        } else if (output && (keyword == "METHOD" || keyword == "DEFAULT" || keyword == "ACCU" || keyword == "LOCK")) {
            // METHOD and DEFAULT are noted as seen even when their settings fail, so a bad METHOD
            // line is not reported a second time as a missing METHOD.
            method = method || keyword == "METHOD";
            defaultGiven = defaultGiven || keyword == "DEFAULT";
            good = parseDefuzzifySetting(block, *variable, keyword);
        } else {
            good = fail(std::string("RANGE, TERM or ") + end + " expected");
        }
        if (!good) {
            ok = false;
            skipStatement(end);
        }
    }
    next();
    // The block of an unknown variable has already been reported; no further checks are made on
    // scratch.
    if (variable == &scratch) return false;
    if (variable->terms.empty()) ok = failAt(line, name + " has no TERM");
    if (output && !method) ok = failAt(line, name + " has no METHOD (COGS expected)");
    if (output && !defaultGiven) {
        // A missing DEFAULT is only a warning, kept in block.warnings and not in the errors that
        // decide success.
        block.warnings.push_back({line, name + " has no DEFAULT: it keeps its value when no rule fires"});
    }
    return ok;
}

// RANGE := ( minimum .. maximum ) ;
bool FclParser::parseRange(FclVariable& variable) {
    // For example, RANGE := (0 .. 100); sets minimum 0 and maximum 100. On a later failure,
    // numbers already read stay in the variable, but hasRange stays false.
    const int line = next().line;
    if (!expectSymbol(":=") || !expectSymbol("(") || !readNumber(variable.minimum) || !expectSymbol("..") ||
        !readNumber(variable.maximum) || !expectSymbol(")") || !expectSymbol(";")) {
        return false;
    }
    // Written as a negation so that equal bounds are refused too.
    if (!(variable.minimum < variable.maximum)) {
        return failAt(line, "RANGE of " + variable.name + " must have its minimum below its maximum");
    }
    variable.hasRange = true;
    return true;
}

// TERM name := shape ;
bool FclParser::parseTerm(FclVariable& variable) {
    FclTerm term;
    term.line = next().line;
    if (!readName("term name", term.name) || !expectSymbol(":=")) return false;
    // The duplicate check comes before the shape is read, so a repeated term name is reported at
    // the TERM line.
    for (const FclTerm& other : variable.terms) {
        if (other.name == term.name) return failAt(term.line, "term " + term.name + " of " + variable.name + " is defined twice");
    }
    if (!parseShape(term) || !expectSymbol(";")) return false;
    // A term is added only when its whole statement parsed.
    variable.terms.push_back(std::move(term));
    return true;
}

// number | (x, y) {(x, y)} | TRIANGLE a b c | TRAPEZOID a b c d (also TRIAN, TRAPE)
bool FclParser::parseShape(FclTerm& term) {
    if (peek().kind == FclToken::NUMBER) {
        term.shape = FclTerm::SINGLETON;
        return readNumber(term.value);
    }
    if (isSymbol("(")) {
        // One or more (x, y) pairs are read as given; their order and degrees are not checked
        // here.
        while (isSymbol("(")) {
            double x = 0.0;
            double y = 0.0;
            if (!expectSymbol("(") || !readNumber(x) || !expectSymbol(",") || !readNumber(y) || !expectSymbol(")")) return false;
            term.points.emplace_back(x, y);
        }
        return true;
    }
    const bool triangle = isName("TRIANGLE") || isName("TRIAN");
    if (!triangle && !isName("TRAPEZOID") && !isName("TRAPE")) {
        if (peek().kind == FclToken::NAME) {
            return failAt(peek().line, "membership shape " + peek().text + " is not supported (points, TRIANGLE or TRAPEZOID)");
        }
        return fail("membership function expected");
    }
    next();
    double x[4] = {};
    const int count = triangle ? 3 : 4;
    for (int k = 0; k < count; ++k) {
        if (!readNumber(x[k])) return false;
    }
    // TRIANGLE 0 5 10 becomes (0,0) (5,1) (10,0); TRAPEZOID 0 2 8 10 becomes (0,0) (2,1) (8,1)
    // (10,0).
    if (triangle) {
        term.points = {{x[0], 0.0}, {x[1], 1.0}, {x[2], 0.0}};
    } else {
        term.points = {{x[0], 0.0}, {x[1], 1.0}, {x[2], 1.0}, {x[3], 0.0}};
    }
    return true;
}

// METHOD : COGS ; | DEFAULT := ... ; | ACCU : MAX ; | LOCK: refused
bool FclParser::parseDefuzzifySetting(FclFunctionBlock& block, FclVariable& variable, const std::string& keyword) {
    // parseDefault consumes the DEFAULT keyword itself.
    if (keyword == "DEFAULT") return parseDefault(variable);
    if (keyword == "ACCU") {
        // Consumes ACCU here because parseOperatorSetting begins at the ":".
        next();
        return parseOperatorSetting(block, keyword);
    }
    const int line = next().line;
    if (keyword == "METHOD") {
        if (!expectSymbol(":")) return false;
        if (!isName("COGS")) {
            return fail("METHOD COGS expected: the segment takes the weighted mean of the consequents' centers");
        }
        next();
        return expectSymbol(";");
    }
    // What is left here is LOCK: its keyword is consumed, and the caller's skipStatement skips the
    // rest.
    return failAt(line, keyword + " is not supported");
}

// DEFAULT := NC | value [ | NC ] ; where NAN stands for no value: the output holds.
bool FclParser::parseDefault(FclVariable& variable) {
    variable.defaultLine = next().line;
    if (!expectSymbol(":=")) return false;
    bool holds = false;
    bool noValue = false;
    if (isName("NC")) {
        next();
        holds = true;
    } else if (peek().kind == FclToken::NUMBER || isName("NAN")) {
        // NAN is read as a name token, but the number it carries is never used, because noValue
        // forces HOLD.
        noValue = isName("NAN");
        variable.defaultValue = next().number;
        if (isSymbol("|")) {
            next();
            if (!expectName("NC")) return false;
            holds = true;
        }
    } else {
        return fail("NC or a number expected");
    }
    // A NAN or any non-finite value means the output holds. Otherwise "DEFAULT := 5;" gives VALUE
    // 5 and "DEFAULT := 0 | NC;" gives START_VALUE 0.
    if (noValue || !std::isfinite(variable.defaultValue)) {
        variable.whenNoRuleFires = FclVariable::HOLD;
    } else {
        variable.whenNoRuleFires = holds ? FclVariable::START_VALUE : FclVariable::VALUE;
    }
    return expectSymbol(";");
}

// RULEBLOCK [name] { AND | OR | ACT | ACCU setting | RULE } END_RULEBLOCK
bool FclParser::parseRuleBlock(FclFunctionBlock& block) {
    next();
    // The block index grows for every RULEBLOCK, including one that has errors, so indices match
    // the file's order.
    const int index = block.ruleBlocks++;
    bool ok = true;
    // A name is optional. A name followed by ":" is a setting such as AND : MIN and not the
    // block's name. The name itself is not kept.
    if (peek().kind == FclToken::NAME && !(peek(1).kind == FclToken::SYMBOL && peek(1).text == ":") &&
        !isName("RULE") && !isName("END_RULEBLOCK")) {
        std::string name;
        ok = readName("rule block name", name);
    }
    while (!isName("END_RULEBLOCK")) {
        if (full()) return false;
        if (peek().kind == FclToken::END || isBlockStart()) return fail("END_RULEBLOCK expected");
        bool good = false;
        if (isName("RULE")) {
            good = parseRule(block);
            // parseRule appends only on success, so back() is the rule just read.
            if (good) block.rules.back().block = index;
        } else if (isName("AND") || isName("OR") || isName("ACT") || isName("ACCU")) {
            good = parseOperatorSetting(block, next().text);
        } else {
            good = fail("RULE, AND, OR, ACT or END_RULEBLOCK expected");
            // Consumes the bad token before skipStatement, which would otherwise stop at a RULE or
            // TERM it starts on.
            next();
        }
        if (!good) {
            ok = false;
            skipStatement("END_RULEBLOCK");
        }
    }
    next();
    return ok;
}

// AND : MIN ; OR : MAX ; ACT : MIN ; ACCU : MAX ; anything else has no equivalent.
bool FclParser::parseOperatorSetting(FclFunctionBlock& block, const std::string& keyword) {
    if (!expectSymbol(":")) return false;
    if (peek().kind != FclToken::NAME) return fail("operator expected");
    const FclToken& method = peek();
    // OR and ACCU must be MAX; AND and ACT must be MIN.
    const char* wanted = keyword == "OR" || keyword == "ACCU" ? "MAX" : "MIN";
    if (method.text != wanted) {
        return failAt(method.line, keyword + " : " + method.text + " is not supported" +
                                       (keyword == "ACCU" ? ": a segment adds the weights of all fired rules "
                                                            "(ACCU : MAX is read where that is the same)"
                                                          : std::string(" (") + wanted + " only)"));
    }
    // Keeps the line of the first ACCU : MAX, whether it stood in a DEFUZZIFY or a RULEBLOCK.
    if (keyword == "ACCU" && block.accumulateMaxLine == 0) block.accumulateMaxLine = method.line;
    next();
    return expectSymbol(";");
}

// RULE label : IF condition THEN conclusions [;]
bool FclParser::parseRule(FclFunctionBlock& block) {
    FclRule rule;
    rule.line = next().line;
    // A label may be a number or a name, e.g. "RULE 1 :" or "RULE hot :".
    if (peek().kind != FclToken::NUMBER && peek().kind != FclToken::NAME) return fail("rule label expected");
    rule.label = next().text;
    if (!expectSymbol(":") || !expectName("IF")) return false;
    rule.condition = parseCondition(0);
    if (rule.condition == nullptr || !expectName("THEN") || !parseConclusions(rule)) return false;
    // The closing ";" is optional.
    if (isSymbol(";")) next();
    block.rules.push_back(std::move(rule));
    return true;
}

// operand { AND operand } or operand { OR operand }: AND and OR are mixed only with parentheses.
FclParser::ConditionPtr FclParser::parseCondition(int depth) {
    // depth counts open parentheses; each one adds a level through parseOperand.
    if (depth > MAX_CONDITION_DEPTH) {
        fail("condition nested too deeply");
        return nullptr;
    }
    ConditionPtr left = parseOperand(depth);
    std::string joiner;
    while (left != nullptr && (isName("AND") || isName("OR"))) {
        const FclToken& op = next();
        // "a AND b AND c" becomes AND(AND(a, b), c). "a AND b OR c" fails here, while "(a AND b)
        // OR c" is accepted because the parenthesised part is a single operand.
        if (!joiner.empty() && joiner != op.text) {
            failAt(op.line, "AND and OR mixed without parentheses");
            return nullptr;
        }
        joiner = op.text;
        auto node = std::make_unique<FclCondition>();
        node->kind = op.text == "AND" ? FclCondition::AND : FclCondition::OR;
        node->line = op.line;
        node->left = std::move(left);
        node->right = parseOperand(depth);
        // On failure, the partly built tree is released by the unique_ptr; the error has already
        // been recorded.
        if (node->right == nullptr) return nullptr;
        left = std::move(node);
    }
    return left;
}

// ( condition ) | [NOT] variable IS [NOT] term
FclParser::ConditionPtr FclParser::parseOperand(int depth) {
    if (isSymbol("(")) {
        next();
        ConditionPtr inner = parseCondition(depth + 1);
        if (inner == nullptr || !expectSymbol(")")) return nullptr;
        // grouped records the parentheses, which the tree shape alone no longer shows.
        inner->grouped = true;
        return inner;
    }
    auto term = std::make_unique<FclCondition>();
    term->line = peek().line;
    if (isName("NOT")) {
        next();
        term->negated = true;
        if (isSymbol("(")) {
            fail("NOT is supported before a single term only");
            return nullptr;
        }
    }
    if (!readName("variable name", term->variable) || !expectName("IS")) return nullptr;
    if (isName("NOT")) {
        next();
        // The two NOTs cancel: "NOT x IS NOT t" is an unnegated term.
        term->negated = !term->negated;
    }
    if (!readName("term name", term->term)) return nullptr;
    // A name after the term that is not AND, OR or THEN means a hedge. "x IS very hot" reads
    // "very" as the term and reports 'very hot'.
    if (peek().kind == FclToken::NAME && !isName("AND") && !isName("OR") && !isName("THEN")) {
        failAt(peek().line, "hedges are not supported ('" + term->term + " " + peek().text + "')");
        return nullptr;
    }
    return term;
}

// variable IS term { , variable IS term } ; WITH other than 1 is refused.
bool FclParser::parseConclusions(FclRule& rule) {
    do {
        // From the second conclusion on, this consumes the "," that kept the loop going.
        if (!rule.conclusions.empty()) next();
        FclConclusion conclusion;
        if (!readName("output variable", conclusion.variable) || !expectName("IS") ||
            !readName("term name", conclusion.term)) {
            return false;
        }
        // The output's name and its term are not checked against the declarations here.
        rule.conclusions.push_back(conclusion);
        if (isName("WITH")) {
            const int line = next().line;
            double weight = 0.0;
            if (!readNumber(weight)) return false;
            // Only an exact weight of 1 is accepted, so "WITH 1.0" passes and "WITH 0.5" fails.
            if (weight != 1.0) return failAt(line, "rule weights (WITH) other than 1 are not supported");
        }
    } while (isSymbol(","));
    return true;
}

}  // namespace tavrel
