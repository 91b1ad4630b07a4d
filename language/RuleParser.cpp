#include "language/RuleParser.h"

#include <string>

#include "engine/RuleBase.h"
#include "language/ParseContext.h"
#include "language/Segment.h"
#include "language/SegmentKeywords.h"
#include "language/SegmentScanner.h"
#include "language/SourceReader.h"

namespace tavrel {

using namespace segment_words;

RuleParser::RuleParser(SegmentScanner& scanner) : SegmentItemParser(scanner) {}

void RuleParser::parseRule() {
    RuleRecord& rule = *segment_.appendRuleRecord();
    bool good = true;
    Connective connective = Connective::SINGLE;
    bool firstTerm = true;
    int16_t firstVariable = -1;
    for (;;) {
        int16_t v = -1;
        if (!readTerm(rule, connective, v, good)) {
            scanner_.skipToKeyword();
            return;
        }
        if (firstTerm) firstVariable = v;
        int16_t word = -1;
        if (!reader_.Get_item(word, KeywordList(CONNECTIVES), CONNECTIVE_COUNT)) {
            context_.error("Syntax Error");
            scanner_.skipToKeyword();
            return;
        }
        if (word == CONN_AND) connective = Connective::AND;
        if (word == CONN_OR) connective = Connective::OR;
        if (firstTerm && firstVariable >= 0) rule.connective[firstVariable] = connective;
        firstTerm = false;
        if (word == CONN_THEN) break;
    }
    if (!readConsequent(rule)) {
        scanner_.skipToKeyword();
    } else if (good) {
        keepRule(rule);
    }
}

// Counts the rule. Of the rules its output's rule base cannot hold, the
// first is kept for the limit message of compilation and the others are
// dropped, so that the count never runs out.
void RuleParser::keepRule(const RuleRecord& rule) {
    int& held = rulesPerOutput_[static_cast<std::size_t>(rule.outputVariable)];
    if (held > RuleBase::MAX_RULES) return;
    ++held;
    segment_.setRuleCount(static_cast<int16_t>(segment_.ruleCount() + 1));
}

// variable IS symbol | variable comparison number. False when the rule
// cannot go on; good is cleared by any error.
bool RuleParser::readTerm(RuleRecord& rule, Connective connective, int16_t& v, bool& good) {
    if (!reader_.Get_token()) {
        context_.error("Syntax Error");
        return false;
    }
    v = segment_.findVariable(reader_.foldedToken());
    if (v < 0) {
        context_.error("Undefined name");
        good = false;
    }
    int16_t op = -1;
    if (!reader_.Get_item(op, KeywordList(OPERATORS), OPERATOR_COUNT)) {
        context_.error("Syntax Error");
        return false;
    }
    if (v >= 0) segment_.variable(v).ruleInput = true;
    int16_t symbol = -1;
    if (op == OP_IS) {
        symbol = readSymbol(v);
    } else if (op >= OP_GREATER && op <= OP_LESS_EQUAL) {
        symbol = comparisonSymbol(op, v);
    } else {
        context_.error("Syntax Error");
        good = false;
        return false;
    }
    if (symbol < 0 || v < 0) {
        good = false;
        return true;
    }
    rule.symbol[v] = symbol;
    rule.connective[v] = connective;
    return true;
}

// A declared symbol's name; the definition that fits variable v, or -1.
int16_t RuleParser::readSymbol(int16_t v) {
    if (!reader_.Get_token()) {
        context_.error("Syntax Error");
        return -1;
    }
    const int16_t s = segment_.findSymbol(reader_.foldedToken());
    if (s < 0) {
        context_.error("Undefined symbol");
        return -1;
    }
    if (v < 0) return -1;
    const int16_t fitting = segment_.symbolFor(s, v);
    if (fitting < 0) {
        context_.error("Symbol is not defined for this variable");
        return -1;
    }
    return fitting;
}

// The anonymous symbol of "v > x" and the other comparisons, on v's range.
int16_t RuleParser::comparisonSymbol(int16_t op, int16_t v) {
    float x = 0.0f;
    if (!scanner_.readValue(x)) return -1;
    if (v < 0) return -1;
    const int16_t s = newNamedAnonymous(OPERATORS[op][0]);
    if (s < 0) return -1;
    const float minimum = segment_.variable(v).value->minimum();
    const float maximum = segment_.variable(v).value->maximum();
    const double d = (static_cast<double>(maximum) - minimum) * 0.01;
    const auto at = [x](double offset) { return static_cast<float>(x + offset); };
    switch (op) {
        case OP_GREATER:
        case OP_GREATER_EQUAL:
            if (x > maximum) {
                defineEmpty(s, x);
            } else {
                segment_.defineAnonymousSymbol(x, x, maximum, maximum);
            }
            break;
        case OP_LESS:
        case OP_LESS_EQUAL:
            if (x < minimum) {
                defineEmpty(s, x);
            } else {
                segment_.defineAnonymousSymbol(minimum, minimum, x, x);
            }
            break;
        case OP_EQUAL: segment_.defineAnonymousSymbol(at(-d), x, x, at(d)); break;
        default:  // <>: full truth outside x +- d, none inside (the set wraps)
            segment_.defineAnonymousSymbol(at(d), at(d), at(-d), at(-d));
            break;
    }
    segment_.raiseSymbolCount();
    return s;
}

// "v > x" holds from x up to the maximum and "v < x" from the minimum up to
// x; with x beyond that end the interval is empty. Its symbol is the point x
// with truth 0, so that no value, not even one wrapped around the scale,
// makes the term true.
void RuleParser::defineEmpty(int16_t s, float x) {
    segment_.defineAnonymousSymbol(x, x, x, x);
    segment_.symbolDef(s).truth = 0.0f;
}

// A fresh anonymous symbol named by the operator character, a blank and
// the number as written (cut to the name length); -1 when none is left.
int16_t RuleParser::newNamedAnonymous(char op) {
    if (!segment_.newAnonymousSymbol()) {
        context_.limitError("symbols", MAX_SYMBOLS);
        return -1;
    }
    const int16_t s = segment_.symbolCount();
    std::string name{op, ' '};
    name += reader_.rawToken();
    if (name.size() > MAX_NAME_LENGTH) name.resize(MAX_NAME_LENGTH);
    segment_.setSymbolName(s, std::move(name));
    return s;
}

// An unknown output is shown and the rest of the consequent still read.
bool RuleParser::readConsequent(RuleRecord& rule) {
    if (!reader_.Get_token()) {
        context_.error("Syntax Error");
        return false;
    }
    const int16_t v = segment_.findVariable(reader_.foldedToken());
    if (v < 0) {
        context_.error("Undefined output");
    } else {
        segment_.variable(v).ruleOutput = true;
        rule.outputVariable = v;
    }
    int16_t op = -1;
    if (!reader_.Get_item(op, KeywordList(OPERATORS), OPERATOR_COUNT)) {
        context_.error("Syntax Error");
        return false;
    }
    if (op == OP_IS) {
        rule.outputSymbol = readSymbol(v);
        return rule.outputSymbol >= 0;
    }
    if (op != OP_PLUS && op != OP_MINUS) {
        context_.error("Syntax Error");
        return false;
    }
    float amount = 0.0f;
    if (!scanner_.readValue(amount) || v < 0) return false;
    rule.adjustment = op == OP_MINUS ? -amount : amount;
    rule.relative = true;
    const int16_t s = newNamedAnonymous(OPERATORS[op][0]);
    if (s < 0) return false;
    const float a = rule.adjustment;
    segment_.defineAnonymousSymbol(a, a, a, a);
    segment_.symbolDef(s).hasCenter = true;
    segment_.raiseSymbolCount();
    rule.outputSymbol = s;
    return true;
}

}  // namespace tavrel
