#include "language/SegmentParser.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "engine/RuleBase.h"
#include "language/DataTableParser.h"
#include "language/ExpressionParser.h"
#include "language/ParseContext.h"
#include "language/Segment.h"
#include "language/SegmentKeywords.h"
#include "language/SourceReader.h"
#include "language/StatementParser.h"
#include "language/Statements.h"

namespace tavrel {

namespace {

using namespace segment_words;

std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class SegmentParser {
public:
    SegmentParser(Segment& segment, SourceReader& reader, SourceErrorReporter& errors)
        : reader_(reader), segment_(segment), context_(reader, segment, errors) {}

    bool parse() {
        useDelimiters(TOP_LEVEL_DELIMITERS);
        if (!reader_.Get_string(writtenName_)) {
            context_.error("Syntax Error", "segment name");
            return false;
        }
        if (checkNameLength(writtenName_)) segment_.setName(writtenName_);
        bool ended = false;
        while (!ended) {
            int16_t keyword = pendingKeyword_;
            pendingKeyword_ = -1;
            if (keyword < 0) {
                if (!reader_.Get_token()) break;
                if (!reader_.Get_item(keyword, 0, false)) {
                    context_.error("Invalid key name");
                    continue;
                }
            }
            ended = dispatch(keyword);
        }
        return context_.ok;
    }

private:
    // True when the segment block ends here.
    bool dispatch(int16_t keyword) {
        switch (keyword) {
            case KW_IN: declareVariable(VariableKind::IN); break;
            case KW_OUT: declareVariable(VariableKind::OUT); break;
            case KW_INOUT: declareVariable(VariableKind::INOUT); break;
            case KW_LOCAL: declareVariable(VariableKind::LOCAL); break;
            case KW_SYMBOL: declareSymbol(); break;
            case KW_IF: parseRule(); break;
            case KW_CYCLE_TIME: parseCycleTime(); break;
            case KW_INITIALIZATION: parseSections(KW_INITIALIZATION, true); break;
            case KW_RESET:
            case KW_PRE_PROCESSING:
            case KW_BEGIN:
            case KW_POST_PROCESSING:
                // The block is read to its END but not kept.
                context_.error("A section block starts with INITIALIZATION");
                parseSections(keyword, false);
                break;
            case KW_PRESET: parsePreset(); break;
            case KW_ENABLE: parseEnable(); break;
            case KW_DATA_TABLE: return readDataTable();
            case KW_END: parseEnd(); return true;
            default: break;  // keywords without meaning here, and empty tokens
        }
        return false;
    }

    void useDelimiters(const char* delimiters) {
        reader_.Configure(false, delimiters, SourceReader::DEFAULT_COMMENT, false);
    }

    bool checkNameLength(const std::string& name) {
        if (name.size() <= MAX_NAME_LENGTH) return true;
        context_.error("Name too long");
        return false;
    }

    // A number of a parenthesised list, followed by one of the delimiters
    // allowed: "," where more values must follow, so that a ")" ends the list
    // too early. After an error the rest of the list is skipped.
    bool readListValue(float& value, std::string_view allowed) {
        if (!reader_.Get_token()) {
            context_.error("Syntax Error");
            return false;
        }
        const char delimiter = reader_.lastDelimiter();
        bool good = false;
        if (!reader_.tokenIsNumber()) {
            context_.error("Syntax Error", "number");
        } else if (delimiter == ')' && allowed.find(')') == std::string_view::npos) {
            context_.error("Too few values");
        } else if (delimiter == 0 || allowed.find(delimiter) == std::string_view::npos) {
            context_.error("Syntax Error", std::string(1, allowed.back()));
        } else {
            good = reader_.Get_float(value, 0, false);
        }
        if (!good) skipPast(')');
        return good;
    }

    // After an error, skips the rest of a construct up to the delimiter that
    // ends it (the current token included); a keyword on the way is handled next.
    void skipPast(char delimiter) {
        for (;;) {
            int16_t keyword = -1;
            if (isFreshKeyword(keyword)) {
                pendingKeyword_ = keyword;
                return;
            }
            if (reader_.lastDelimiter() == delimiter || !reader_.Get_token()) return;
        }
    }

    // Reads a number; a missing one, or one not followed by the expected
    // delimiter, is a syntax error.
    bool readValue(float& value, char expected = 0) {
        if (reader_.Get_float(value, expected)) return true;
        if (expected != 0) {
            context_.error("Syntax Error", std::string(1, expected));
        } else {
            context_.error("Syntax Error");
        }
        return false;
    }

    // IN | OUT | INOUT | LOCAL  name ( minimum , maximum )
    // A declaration that is refused is still read to its end.
    void declareVariable(VariableKind kind) {
        bool keep = true;
        if (segment_.variableCount() >= MAX_VARIABLES) {
            context_.limitError("variables", MAX_VARIABLES);
            keep = false;
        }
        std::string name;
        if (!reader_.Get_string(name, '(') || name.empty()) {
            context_.error("Syntax Error");
            return;
        }
        name = upperCase(std::move(name));
        if (keep && segment_.findVariable(name) >= 0) {
            context_.error("Redeclare variable name");
            keep = false;
        }
        keep = keep && checkNameLength(name);
        if (reader_.lastDelimiter() != '(') {
            context_.error("Syntax Error", "(");
            return;
        }
        float minimum = 0.0f;
        float maximum = 0.0f;
        if (!readListValue(minimum, ",") || !readListValue(maximum, ")")) return;
        if (keep) segment_.addVariable(std::move(name), kind, minimum, maximum);
    }

    // SYMBOL name [ OF variable ] ( below , low , high , above [ , truth [ , center ] ] )
    void declareSymbol() {
        bool keep = segment_.newAnonymousSymbol();
        if (!keep) context_.limitError("symbols", MAX_SYMBOLS);
        SymbolDef scratch;
        const int16_t s = segment_.symbolCount();
        SymbolDef& def = keep ? segment_.symbolDef(s) : scratch;
        std::string name;
        if (!reader_.Get_string(name) || name.empty()) {
            context_.error("Syntax Error");
            return;
        }
        keep = checkNameLength(name) && keep;
        if (reader_.lastDelimiter() != '(' && !readOwner(def)) return;
        if (!readListValue(def.below, ",") || !readListValue(def.low, ",") ||
            !readListValue(def.high, ",") || !readListValue(def.above, ",)")) {
            return;
        }
        if (reader_.lastDelimiter() != ')') {
            if (!readListValue(def.truth, ",)")) return;
            if (!(def.truth >= 0.0f && def.truth <= 1.0f)) {
                context_.error("Truth must lie between 0 and 1");
                skipPast(')');
                return;
            }
        }
        if (reader_.lastDelimiter() != ')') {
            if (!readListValue(def.center, ")")) return;
            def.hasCenter = true;
        }
        if (!keep) return;
        segment_.setSymbolName(s, upperCase(std::move(name)));
        segment_.raiseSymbolCount();
    }

    // OF variable (  before the values of a symbol; false when it cannot go on.
    bool readOwner(SymbolDef& def) {
        int16_t word = -1;
        if (!reader_.Get_item(word, KeywordList(CONNECTIVES), CONNECTIVE_COUNT)) {
            context_.error("Syntax Error");
            return false;
        }
        if (word != CONN_OF) {
            context_.nonFatalError("Invalid Key");
            return true;
        }
        if (!reader_.Get_token()) {
            context_.error("Syntax Error");
            return false;
        }
        const int16_t v = segment_.findVariable(reader_.foldedToken());
        if (v < 0 || reader_.lastDelimiter() != '(') {
            context_.error("Undefined name");
            return true;
        }
        def.forVariable = v;
        return true;
    }

    // IF term { AND | OR | OF term } THEN consequent
    void parseRule() {
        RuleRecord& rule = *segment_.appendRuleRecord();
        bool good = true;
        Connective connective = Connective::SINGLE;
        bool firstTerm = true;
        int16_t firstVariable = -1;
        for (;;) {
            int16_t v = -1;
            if (!readTerm(rule, connective, v, good)) {
                skipToKeyword();
                return;
            }
            if (firstTerm) firstVariable = v;
            int16_t word = -1;
            if (!reader_.Get_item(word, KeywordList(CONNECTIVES), CONNECTIVE_COUNT)) {
                context_.error("Syntax Error");
                skipToKeyword();
                return;
            }
            if (word == CONN_AND) connective = Connective::AND;
            if (word == CONN_OR) connective = Connective::OR;
            if (firstTerm && firstVariable >= 0) rule.connective[firstVariable] = connective;
            firstTerm = false;
            if (word == CONN_THEN) break;
        }
        if (!readConsequent(rule)) {
            skipToKeyword();
        } else if (good) {
            keepRule(rule);
        }
    }

    // Counts the rule. Of the rules its output's rule base cannot hold, the
    // first is kept for the limit message of compilation and the others are
    // dropped, so that the count never runs out.
    void keepRule(const RuleRecord& rule) {
        int& held = rulesPerOutput_[static_cast<std::size_t>(rule.outputVariable)];
        if (held > RuleBase::MAX_RULES) return;
        ++held;
        segment_.setRuleCount(static_cast<int16_t>(segment_.ruleCount() + 1));
    }

    // After a rule that broke off, skips words up to the next keyword (the
    // current word included), which is handled next.
    void skipToKeyword() {
        bool more = true;
        while (more) {
            int16_t keyword = -1;
            if (isFreshKeyword(keyword)) {
                pendingKeyword_ = keyword;
                return;
            }
            more = reader_.Get_token();
        }
    }

    // variable IS symbol | variable comparison number. False when the rule
    // cannot go on; good is cleared by any error.
    bool readTerm(RuleRecord& rule, Connective connective, int16_t& v, bool& good) {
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
    int16_t readSymbol(int16_t v) {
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
    int16_t comparisonSymbol(int16_t op, int16_t v) {
        float x = 0.0f;
        if (!readValue(x)) return -1;
        if (v < 0) return -1;
        const int16_t s = newNamedAnonymous(OPERATORS[op][0]);
        if (s < 0) return -1;
        const float minimum = segment_.variable(v).value->minimum();
        const float maximum = segment_.variable(v).value->maximum();
        const double d = (static_cast<double>(maximum) - minimum) * 0.01;
        const auto at = [x](double offset) { return static_cast<float>(x + offset); };
        switch (op) {
            case OP_GREATER:
            case OP_GREATER_EQUAL: segment_.defineAnonymousSymbol(x, x, maximum, maximum); break;
            case OP_LESS:
            case OP_LESS_EQUAL: segment_.defineAnonymousSymbol(minimum, minimum, x, x); break;
            case OP_EQUAL: segment_.defineAnonymousSymbol(at(-d), x, x, at(d)); break;
            default:  // <>: full truth outside x +- d, none inside (the set wraps)
                segment_.defineAnonymousSymbol(at(d), at(d), at(-d), at(-d));
                break;
        }
        segment_.raiseSymbolCount();
        return s;
    }

    // A fresh anonymous symbol named by the operator character, a blank and
    // the number as written (cut to the name length); -1 when none is left.
    int16_t newNamedAnonymous(char op) {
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

    // variable IS symbol | variable + number | variable - number
    // An unknown output is shown and the rest of the consequent still read.
    bool readConsequent(RuleRecord& rule) {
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
        if (!readValue(amount) || v < 0) return false;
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

    void parseCycleTime() {
        float seconds = 0.0f;
        if (readValue(seconds)) segment_.setCycleTime(seconds);
    }

    // Runs a procedural block with its own success flag, then folds it into
    // the segment's and restores the top-level delimiters.
    template <class Body>
    void proceduralBlock(Body body, bool resyncOnError) {
        useDelimiters(PROCEDURAL_DELIMITERS);
        const Place start = here();
        const bool before = context_.ok;
        context_.ok = true;
        body();
        const bool failed = !context_.ok;
        context_.ok = context_.ok && before;
        useDelimiters(TOP_LEVEL_DELIMITERS);
        if (failed && resyncOnError) {
            if (here() == start) reader_.Get_token();  // never the block's own keyword again
            resync();
        }
    }

    struct Place {
        int64_t line;
        int16_t column;
        bool operator==(const Place&) const = default;
    };
    Place here() const { return {reader_.lineNumber(), reader_.tokenStart()}; }

    // After an error inside a block, skips the rest of it: up to its END, or
    // up to a word that can only start a top-level item, which is then
    // handled as such.
    void resync() {
        bool more = true;
        while (more) {
            int16_t keyword = -1;
            if (isFreshKeyword(keyword)) {
                if (keyword == KW_END) return;
                if (startsTopLevelItem(keyword)) {
                    pendingKeyword_ = keyword;
                    return;
                }
            }
            more = reader_.Get_token();
        }
    }

    // The current token is a keyword not yet acted on: once the file has
    // run out, the current token is an old one.
    bool isFreshKeyword(int16_t& keyword) {
        return !reader_.At_end() && reader_.tokenLength() > 0 && reader_.Get_item(keyword, 0, false);
    }

    static bool startsTopLevelItem(int16_t keyword) {
        switch (keyword) {
            case KW_IN:
            case KW_OUT:
            case KW_INOUT:
            case KW_LOCAL:
            case KW_SYMBOL:
            case KW_CYCLE_TIME:
            case KW_INITIALIZATION:
            case KW_PRESET:
            case KW_DATA_TABLE:
            case KW_ENABLE: return true;
            default: return false;
        }
    }

    static std::optional<SegmentBase::Section> sectionOf(int16_t keyword) {
        using Section = SegmentBase::Section;
        switch (keyword) {
            case KW_INITIALIZATION: return Section::INITIALIZATION;
            case KW_RESET: return Section::RESET;
            case KW_PRE_PROCESSING:
            case KW_BEGIN: return Section::PRE_PROCESSING;
            case KW_POST_PROCESSING: return Section::POST_PROCESSING;
            default: return std::nullopt;
        }
    }

    // INITIALIZATION statements { RESET | PRE_PROCESSING | BEGIN | POST_PROCESSING statements } END
    // from the section keyword first; keep is false for a block read only to skip it.
    void parseSections(int16_t first, bool keep) {
        using Section = SegmentBase::Section;
        proceduralBlock(
            [this, first, keep] {
                for (Section which : {Section::INITIALIZATION, Section::RESET, Section::PRE_PROCESSING,
                                      Section::POST_PROCESSING}) {
                    if (keep && !segment_.section(which).empty()) {
                        context_.error("Redeclare initialization");
                        return;
                    }
                }
                int16_t keyword = first;
                while (context_.ok && keyword != KW_END) {
                    const std::optional<Section> which = sectionOf(keyword);
                    if (!which) {
                        blockEndError(keyword);
                        return;
                    }
                    int16_t next = -1;
                    StatementList statements = parseStatements(context_, next);
                    if (keep) segment_.setSection(*which, std::move(statements));
                    keyword = next;
                }
            },
            true);
    }

    // A block ended by a keyword other than the ones it allows, or cut off
    // by the end of the file (no keyword).
    void blockEndError(int16_t keyword) {
        if (keyword < 0) {
            context_.error("Syntax Error", "END");
        } else {
            context_.error("Syntax Error");
        }
    }

    // PRESET statements END
    void parsePreset() {
        proceduralBlock([this] {
            int16_t next = -1;
            StatementList statements = parseStatements(context_, next);
            if (!context_.ok) return;
            if (next != KW_END) {
                blockEndError(next);
                return;
            }
            segment_.addPreset(std::move(statements));
        }, true);
    }

    // ENABLE = expression ;
    void parseEnable() {
        proceduralBlock([this] {
            const bool redeclared = segment_.enableStatement() != nullptr;
            if (redeclared) context_.error("Redeclare ENABLE");
            int16_t op = -1;
            if (!reader_.Get_item(op, KeywordList(OPERATORS), OPERATOR_COUNT) || op != OP_EQUAL) {
                context_.error("Syntax Error", "=");
                skipPast(';');
                return;
            }
            std::unique_ptr<ExprNode> condition = parseExpression(context_);
            if (condition == nullptr) skipPast(';');
            if (condition != nullptr && !redeclared) {
                segment_.setEnableStatement(std::make_unique<EnableStatement>(std::move(condition)));
            }
        }, false);
    }

    // END [ name ]: a name that differs from the segment's is shown, not failed.
    // Only a name on END's own line counts: the next line belongs to the file.
    void parseEnd() {
        if (reader_.lastDelimiter() == ';' || !moreOnThisLine()) return;
        std::string name;
        if (reader_.Get_string(name) && name != writtenName_) {
            context_.nonFatalError("segment name", writtenName_);
        }
    }

    // Something other than blanks and a comment follows the current token.
    bool moreOnThisLine() const {
        const std::string_view line = reader_.rawLine();
        for (std::size_t i = static_cast<std::size_t>(reader_.nextPos()); i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            if (c > ' ' && c < 127) return line[i] != reader_.commentChar();
        }
        return false;
    }

    // DATA_TABLE: true when the segment block ends here. A table that
    // stopped at an error is skipped up to its ";".
    bool readDataTable() {
        const DataTableEnd end = parseDataTable(context_);
        if (end == DataTableEnd::STOPPED) skipPast(';');
        return end == DataTableEnd::ABANDONED;
    }

    SourceReader& reader_;
    Segment& segment_;
    ParseContext context_;
    std::string writtenName_;  // the segment's name as written, also when refused
    std::array<int, MAX_VARIABLES> rulesPerOutput_{};  // by output variable
    int16_t pendingKeyword_ = -1;  // found by resync, handled next
};

}  // namespace

bool parseSegment(Segment& segment, SourceReader& enclosing, SourceErrorReporter& errors) {
    SourceReader reader(enclosing, KeywordList(KEYWORDS), KEYWORD_COUNT);
    return SegmentParser(segment, reader, errors).parse();
}

}  // namespace tavrel
