/*
 * Gives the parsers of a segment block's items their shared token reading over the context's
 * reader, with recovery after errors. Each read shows its failure through the context. The skip
 * routines then walk tokens up to a closing delimiter or the next keyword. A keyword met on the
 * way is kept as pending for the dispatcher to take, instead of being read past.
 */
#include "language/SegmentScanner.h"

#include "language/ParseContext.h"
#include "language/SegmentRecords.h"
#include "language/SourceReader.h"

namespace tavrel {

SegmentScanner::SegmentScanner(ParseContext& context) : context_(context), reader_(context.reader) {}

void SegmentScanner::useDelimiters(const char* delimiters) {
    reader_.Configure(false, delimiters, SourceReader::DEFAULT_COMMENT, false);
}

bool SegmentScanner::checkNameLength(const std::string& name) {
    if (name.size() <= MAX_NAME_LENGTH) return true;
    context_.error("Name too long");
    return false;
}

// A value that more values may follow ends at a comma or a blank (or the
// end of its line); the last one only at the ")".
bool SegmentScanner::endsListValue(char delimiter, std::string_view allowed) {
    // Delimiter 0 means the token ended at a blank or at the line's end, and it counts as a comma:
    // "3 4" gives two values only where "," is allowed.
    if (delimiter == 0) return allowed.find(',') != std::string_view::npos;
    return allowed.find(delimiter) != std::string_view::npos;
}

bool SegmentScanner::readListValue(float& value, std::string_view allowed) {
    if (!reader_.Get_token()) {
        context_.error("Syntax Error");
        return false;
    }
    const char delimiter = reader_.lastDelimiter();
    bool good = false;
    // The checks run in order. With allowed ",", the token "3)" is a number but too few values;
    // with allowed ")", the token "3," names ")" as expected.
    if (!reader_.tokenIsNumber()) {
        context_.error("Syntax Error", "number");
    } else if (delimiter == ')' && allowed.find(')') == std::string_view::npos) {
        context_.error("Too few values");
    } else if (!endsListValue(delimiter, allowed)) {
        context_.error("Syntax Error", std::string(1, allowed.back()));
    } else {
        good = reader_.Get_float(value, 0, false);
    }
    if (!good) skipPast(')');
    return good;
}

bool SegmentScanner::readValue(float& value, char expected) {
    if (reader_.Get_float(value, expected)) return true;
    if (expected != 0) {
        context_.error("Syntax Error", std::string(1, expected));
    } else {
        context_.error("Syntax Error");
    }
    return false;
}

void SegmentScanner::skipPast(char delimiter) {
    for (;;) {
        int16_t keyword = -1;
        // The current token is tried first, so the keyword that broke a construct becomes pending
        // instead of being skipped.
        if (isFreshKeyword(keyword)) {
            pendingKeyword_ = keyword;
            return;
        }
        if (reader_.lastDelimiter() == delimiter || !reader_.Get_token()) return;
    }
}

void SegmentScanner::skipToKeyword() {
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

bool SegmentScanner::isFreshKeyword(int16_t& keyword) {
    // The length test keeps a bare delimiter's empty token from matching the empty end entry that
    // a keyword list can be searched with.
    return !reader_.At_end() && reader_.tokenLength() > 0 && reader_.Get_item(keyword, 0, false);
}

SegmentItemParser::SegmentItemParser(SegmentScanner& scanner)
    : scanner_(scanner),
      context_(scanner.context()),
      reader_(scanner.reader()),
      segment_(scanner.context().segment) {}

int16_t SegmentScanner::takePendingKeyword() {
    const int16_t keyword = pendingKeyword_;
    pendingKeyword_ = -1;
    return keyword;
}

}  // namespace tavrel
