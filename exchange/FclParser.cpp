#include "exchange/FclParser.h"

#include <algorithm>

#include "language/SegmentRecords.h"

namespace tavrel {

namespace {

constexpr int MAX_CONDITION_DEPTH = 40;

FclVariable* findVariable(FclFunctionBlock& block, const std::string& name) {
    for (FclVariable& v : block.variables) {
        if (v.name == name) return &v;
    }
    return nullptr;
}

}  // namespace

const FclToken& FclParser::peek(std::size_t ahead) const {
    return tokens_[std::min(position_ + ahead, tokens_.size() - 1)];
}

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

bool FclParser::failAt(int line, std::string message) {
    if (error_.empty()) {
        errorLine_ = line;
        error_ = std::move(message);
    }
    return false;
}

bool FclParser::fail(std::string message) {
    const FclToken& token = peek();
    if (token.kind == FclToken::END) return failAt(token.line, message + " (found the end of the file)");
    return failAt(token.line, message + " (found '" + token.text + "')");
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
    if (peek().text.size() > static_cast<std::size_t>(MAX_NAME_LENGTH)) {
        return failAt(peek().line, std::string(what) + " '" + peek().text + "' is longer than " +
                                       std::to_string(MAX_NAME_LENGTH) + " characters");
    }
    name = next().text;
    return true;
}

bool FclParser::readNumber(double& value) {
    if (peek().kind != FclToken::NUMBER) return fail("number expected");
    value = next().number;
    return true;
}

// FUNCTION_BLOCK name { declarations | blocks } END_FUNCTION_BLOCK
bool FclParser::parse(std::string_view text, FclFunctionBlock& block) {
    FclTokenizer tokenizer;
    if (!tokenizer.tokenize(text, tokens_)) return failAt(tokenizer.errorLine(), tokenizer.error());
    position_ = 0;
    if (!expectName("FUNCTION_BLOCK") || !readName("function block name", block.name)) return false;
    while (!isName("END_FUNCTION_BLOCK")) {
        bool ok = false;
        if (isName("VAR_INPUT") || isName("VAR_OUTPUT")) {
            ok = parseDeclarations(block, isName("VAR_OUTPUT"));
        } else if (isName("FUZZIFY") || isName("DEFUZZIFY")) {
            ok = parseVariableBlock(block, isName("DEFUZZIFY"));
        } else if (isName("RULEBLOCK")) {
            ok = parseRuleBlock(block);
        } else if (peek().kind == FclToken::END) {
            ok = fail("END_FUNCTION_BLOCK expected");
        } else {
            ok = fail("VAR_INPUT, VAR_OUTPUT, FUZZIFY, DEFUZZIFY, RULEBLOCK or END_FUNCTION_BLOCK expected");
        }
        if (!ok) return false;
    }
    next();
    if (peek().kind != FclToken::END) return fail("nothing may follow END_FUNCTION_BLOCK");
    for (const FclVariable& v : block.variables) {
        if (v.blockLine == 0) {
            return failAt(v.line, "variable " + v.name + " has no " + (v.output ? "DEFUZZIFY" : "FUZZIFY") + " block");
        }
    }
    return true;
}

// VAR_INPUT { name : type [:= value] ; } END_VAR
bool FclParser::parseDeclarations(FclFunctionBlock& block, bool output) {
    next();
    while (!isName("END_VAR")) {
        FclVariable variable;
        variable.output = output;
        variable.line = peek().line;
        if (!readName("variable name", variable.name) || !expectSymbol(":")) return false;
        if (peek().kind != FclToken::NAME) return fail("type expected");
        next();
        if (isSymbol(":=")) return fail("a start value cannot be given to a rule variable");
        if (!expectSymbol(";")) return false;
        if (findVariable(block, variable.name) != nullptr) {
            return failAt(variable.line, "variable " + variable.name + " is declared twice");
        }
        if (block.variables.size() >= static_cast<std::size_t>(MAX_VARIABLES)) {
            return failAt(variable.line, "more than " + std::to_string(MAX_VARIABLES) + " variables");
        }
        block.variables.push_back(std::move(variable));
    }
    next();
    return true;
}

// FUZZIFY name { RANGE | TERM } END_FUZZIFY, and DEFUZZIFY with its settings.
bool FclParser::parseVariableBlock(FclFunctionBlock& block, bool output) {
    const int line = next().line;
    std::string name;
    if (!readName("variable name", name)) return false;
    FclVariable* variable = findVariable(block, name);
    const char* kind = output ? "DEFUZZIFY" : "FUZZIFY";
    if (variable == nullptr || variable->output != output) {
        return failAt(line, std::string(kind) + " of " + name + ", which is not declared in " +
                                (output ? "VAR_OUTPUT" : "VAR_INPUT"));
    }
    if (variable->blockLine != 0) return failAt(line, std::string("second ") + kind + " block of " + name);
    variable->blockLine = line;
    bool method = false;
    bool defaultGiven = false;
    const char* end = output ? "END_DEFUZZIFY" : "END_FUZZIFY";
    while (!isName(end)) {
        if (peek().kind != FclToken::NAME) return fail(std::string(end) + " expected");
        const std::string keyword = peek().text;
        bool ok = false;
        if (keyword == "RANGE") {
            ok = parseRange(*variable);
        } else if (keyword == "TERM") {
            ok = parseTerm(*variable);
        } else if (output && (keyword == "METHOD" || keyword == "DEFAULT" || keyword == "ACCU" || keyword == "LOCK")) {
            method = method || keyword == "METHOD";
            defaultGiven = defaultGiven || keyword == "DEFAULT";
            ok = parseDefuzzifySetting(keyword);
        } else {
            ok = fail(std::string("RANGE, TERM or ") + end + " expected");
        }
        if (!ok) return false;
    }
    next();
    if (!variable->hasRange) return failAt(line, name + " has no RANGE");
    if (variable->terms.empty()) return failAt(line, name + " has no TERM");
    if (output && !method) return failAt(line, name + " has no METHOD (COGS expected)");
    if (output && !defaultGiven) {
        return failAt(line, name + " has no DEFAULT; a segment keeps its output when no rule fires: DEFAULT := NC");
    }
    return true;
}

// RANGE := ( minimum .. maximum ) ;
bool FclParser::parseRange(FclVariable& variable) {
    const int line = next().line;
    if (!expectSymbol(":=") || !expectSymbol("(") || !readNumber(variable.minimum) || !expectSymbol("..") ||
        !readNumber(variable.maximum) || !expectSymbol(")") || !expectSymbol(";")) {
        return false;
    }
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
    for (const FclTerm& other : variable.terms) {
        if (other.name == term.name) return failAt(term.line, "term " + term.name + " of " + variable.name + " is defined twice");
    }
    if (!parseShape(term) || !expectSymbol(";")) return false;
    variable.terms.push_back(std::move(term));
    return true;
}

// number | (x, y) {(x, y)} | TRIANGLE a b c | TRAPEZOID a b c d
bool FclParser::parseShape(FclTerm& term) {
    if (peek().kind == FclToken::NUMBER) {
        term.shape = FclTerm::SINGLETON;
        return readNumber(term.value);
    }
    if (isSymbol("(")) {
        while (isSymbol("(")) {
            double x = 0.0;
            double y = 0.0;
            if (!expectSymbol("(") || !readNumber(x) || !expectSymbol(",") || !readNumber(y) || !expectSymbol(")")) return false;
            term.points.emplace_back(x, y);
        }
        return true;
    }
    const bool triangle = isName("TRIANGLE");
    if (!triangle && !isName("TRAPEZOID")) {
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
    if (triangle) {
        term.points = {{x[0], 0.0}, {x[1], 1.0}, {x[2], 0.0}};
    } else {
        term.points = {{x[0], 0.0}, {x[1], 1.0}, {x[2], 1.0}, {x[3], 0.0}};
    }
    return true;
}

// METHOD : COGS ; | DEFAULT := NC | value | NC ; | ACCU and LOCK: refused
bool FclParser::parseDefuzzifySetting(const std::string& keyword) {
    const int line = next().line;
    if (keyword == "METHOD") {
        if (!expectSymbol(":")) return false;
        if (!isName("COGS")) {
            return fail("METHOD COGS expected: the segment takes the weighted mean of the consequents' centers");
        }
        next();
        return expectSymbol(";");
    }
    if (keyword == "DEFAULT") {
        if (!expectSymbol(":=")) return false;
        bool keeps = false;
        if (isName("NC")) {
            next();
            keeps = true;
        } else if (peek().kind == FclToken::NUMBER || isName("NAN")) {
            next();
            if (isSymbol("|")) {
                next();
                if (!expectName("NC")) return false;
                keeps = true;
            }
        } else {
            return fail("NC or a number expected");
        }
        if (!keeps) return failAt(line, "a segment keeps its output when no rule fires: DEFAULT := NC expected");
        return expectSymbol(";");
    }
    return failAt(line, keyword + " is not supported: a segment adds the weights of all fired rules");
}

// RULEBLOCK name { AND | OR | ACT | ACCU setting | RULE } END_RULEBLOCK
bool FclParser::parseRuleBlock(FclFunctionBlock& block) {
    next();
    std::string name;
    if (!readName("rule block name", name)) return false;
    while (!isName("END_RULEBLOCK")) {
        if (isName("RULE")) {
            if (!parseRule(block)) return false;
        } else if (isName("AND") || isName("OR") || isName("ACT") || isName("ACCU")) {
            if (!parseOperatorSetting(next().text)) return false;
        } else {
            return fail("RULE, AND, OR, ACT or END_RULEBLOCK expected");
        }
    }
    next();
    return true;
}

// AND : MIN ; OR : MAX ; ACT : MIN ; anything else has no equivalent.
bool FclParser::parseOperatorSetting(const std::string& keyword) {
    if (!expectSymbol(":")) return false;
    if (peek().kind != FclToken::NAME) return fail("operator expected");
    const FclToken& method = peek();
    const char* wanted = keyword == "OR" ? "MAX" : "MIN";
    if (keyword == "ACCU" || method.text != wanted) {
        return failAt(method.line, keyword + " : " + method.text + " is not supported" +
                                       (keyword == "ACCU" ? ": a segment adds the weights of all fired rules"
                                                          : std::string(" (") + wanted + " only)"));
    }
    next();
    return expectSymbol(";");
}

// RULE label : IF condition THEN conclusions [;]
bool FclParser::parseRule(FclFunctionBlock& block) {
    FclRule rule;
    rule.line = next().line;
    if (peek().kind != FclToken::NUMBER && peek().kind != FclToken::NAME) return fail("rule label expected");
    rule.label = next().text;
    if (!expectSymbol(":") || !expectName("IF")) return false;
    rule.condition = parseCondition(0);
    if (rule.condition == nullptr || !expectName("THEN") || !parseConclusions(rule)) return false;
    if (isSymbol(";")) next();
    block.rules.push_back(std::move(rule));
    return true;
}

// operand { AND operand } or operand { OR operand }: AND and OR are mixed only with parentheses.
FclParser::ConditionPtr FclParser::parseCondition(int depth) {
    if (depth > MAX_CONDITION_DEPTH) {
        fail("condition nested too deeply");
        return nullptr;
    }
    ConditionPtr left = parseOperand(depth);
    std::string joiner;
    while (left != nullptr && (isName("AND") || isName("OR"))) {
        const FclToken& op = next();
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
        term->negated = !term->negated;
    }
    if (!readName("term name", term->term)) return nullptr;
    if (peek().kind == FclToken::NAME && !isName("AND") && !isName("OR") && !isName("THEN")) {
        failAt(peek().line, "hedges are not supported ('" + term->term + " " + peek().text + "')");
        return nullptr;
    }
    return term;
}

// variable IS term { , variable IS term } ; WITH other than 1 is refused.
bool FclParser::parseConclusions(FclRule& rule) {
    do {
        if (!rule.conclusions.empty()) next();
        FclConclusion conclusion;
        if (!readName("output variable", conclusion.variable) || !expectName("IS") ||
            !readName("term name", conclusion.term)) {
            return false;
        }
        rule.conclusions.push_back(conclusion);
        if (isName("WITH")) {
            const int line = next().line;
            double weight = 0.0;
            if (!readNumber(weight)) return false;
            if (weight != 1.0) return failAt(line, "rule weights (WITH) other than 1 are not supported");
        }
    } while (isSymbol(","));
    return true;
}

}  // namespace tavrel
