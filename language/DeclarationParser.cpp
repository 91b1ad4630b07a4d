/*
 * Reads variable and symbol declarations into the segment, using the scanner for names and list
 * values. keep records whether the declaration will be stored: a reached limit, a repeated name or
 * one refused by checkNameLength turns it off while reading goes on to the end of the declaration;
 * a syntax error returns at once. Stored names are upper-cased.
 */
#include "language/DeclarationParser.h"

#include <cctype>
#include <string>

#include "language/ParseContext.h"
#include "language/Segment.h"
#include "language/SegmentKeywords.h"
#include "language/SegmentScanner.h"
#include "language/SourceReader.h"

namespace tavrel {

namespace {

using namespace segment_words;

// The cast to unsigned char keeps bytes above 127 valid arguments for std::toupper.
std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

DeclarationParser::DeclarationParser(SegmentScanner& scanner) : SegmentItemParser(scanner) {}

void DeclarationParser::declareVariable(VariableKind kind) {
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
    // Checked only while still kept, so a declaration past the limit gets only the limit error;
    // checkNameLength is likewise skipped once refused.
    if (keep && segment_.findVariable(name) >= 0) {
        context_.error("Redeclare variable name");
        keep = false;
    }
    keep = keep && scanner_.checkNameLength(name);
    if (reader_.lastDelimiter() != '(') {
        context_.error("Syntax Error", "(");
        return;
    }
    float minimum = 0.0f;
    float maximum = 0.0f;
    // Both values are read even when refused, so the reader ends up past ")".
    if (!scanner_.readListValue(minimum, ",") || !scanner_.readListValue(maximum, ")")) return;
    if (keep) segment_.addVariable(std::move(name), kind, minimum, maximum);
}

void DeclarationParser::declareSymbol() {
    bool keep = segment_.newAnonymousSymbol();
    if (!keep) context_.limitError("symbols", MAX_SYMBOLS);
    SymbolDef scratch;
    const int16_t s = segment_.symbolCount();
    // With no slot left, the values go into scratch and are discarded, so the list is still read
    // through.
    SymbolDef& def = keep ? segment_.symbolDef(s) : scratch;
    std::string name;
    if (!reader_.Get_string(name) || name.empty()) {
        context_.error("Syntax Error");
        return;
    }
    // Unlike declareVariable, the length is checked even when the symbol is already refused.
    keep = scanner_.checkNameLength(name) && keep;
    if (reader_.lastDelimiter() != '(' && !readOwner(def)) return;
    if (!scanner_.readListValue(def.below, ",") || !scanner_.readListValue(def.low, ",") ||
        !scanner_.readListValue(def.high, ",") || !scanner_.readListValue(def.above, ",)")) {
        return;
    }
    if (reader_.lastDelimiter() != ')') {
        if (!scanner_.readListValue(def.truth, ",)")) return;
        // Written as a negation so that a NaN truth is rejected too.
        if (!(def.truth >= 0.0f && def.truth <= 1.0f)) {
            context_.error("Truth must lie between 0 and 1");
            scanner_.skipPast(')');
            return;
        }
    }
    if (reader_.lastDelimiter() != ')') {
        if (!scanner_.readListValue(def.center, ")")) return;
        def.hasCenter = true;
    }
    // A refused symbol is neither named nor counted.
    if (!keep) return;
    segment_.setSymbolName(s, upperCase(std::move(name)));
    segment_.raiseSymbolCount();
}

// OF variable (  before the values of a symbol; false when it cannot go on.
bool DeclarationParser::readOwner(SymbolDef& def) {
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
    // The values are still read, and the symbol keeps the forVariable it had.
    if (v < 0 || reader_.lastDelimiter() != '(') {
        context_.error("Undefined name");
        return true;
    }
    def.forVariable = v;
    return true;
}

}  // namespace tavrel
