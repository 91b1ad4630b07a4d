/*
 * Parses the procedural blocks of a segment: its sections, its presets and its ENABLE condition.
 * Each public method wraps its work in proceduralBlock. That switches the scanner to procedural
 * delimiters and gives the block a fresh success flag. Afterwards it restores the top-level
 * delimiters and folds the result into the earlier flag. Statement lists come from
 * parseStatements, which also returns the keyword that ended the list, and parseSections loops on
 * that keyword. After a failure, sections and presets resync to END or to a top-level keyword left
 * pending in the scanner, while ENABLE skips past ';' instead.
 */
#include "language/SectionParser.h"

#include <memory>
#include <optional>

#include "language/ExpressionParser.h"
#include "language/ParseContext.h"
#include "language/Segment.h"
#include "language/SegmentKeywords.h"
#include "language/SegmentScanner.h"
#include "language/SourceReader.h"
#include "language/StatementParser.h"
#include "language/Statements.h"

namespace tavrel {

namespace {

using namespace segment_words;
using Section = SegmentBase::Section;

// A token position; equal places before and after a block mean the block consumed no token.
struct Place {
    int64_t line;
    int16_t column;
    bool operator==(const Place&) const = default;
};

Place placeOf(const SourceReader& reader) { return {reader.lineNumber(), reader.tokenStart()}; }

// Keywords at which resync stops and hands the word back as pending; RESET and the other section
// words are not among them, so inside a skipped block they are passed over.
bool startsTopLevelItem(int16_t keyword) {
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

// BEGIN fills the same section as PRE_PROCESSING; any other keyword, or -1 for the end of the
// file, gives nullopt, which parseSections reports as a bad block end.
std::optional<Section> sectionOf(int16_t keyword) {
    switch (keyword) {
        case KW_INITIALIZATION: return Section::INITIALIZATION;
        case KW_RESET: return Section::RESET;
        case KW_PRE_PROCESSING:
        case KW_BEGIN: return Section::PRE_PROCESSING;
        case KW_POST_PROCESSING: return Section::POST_PROCESSING;
        default: return std::nullopt;
    }
}

}  // namespace

SectionParser::SectionParser(SegmentScanner& scanner) : SegmentItemParser(scanner) {}

// Runs a procedural block with its own success flag, then folds it into
// the segment's and restores the top-level delimiters.
template <class Body>
void SectionParser::proceduralBlock(Body body, bool resyncOnError) {
    scanner_.useDelimiters(PROCEDURAL_DELIMITERS);
    const Place start = placeOf(reader_);
    // Saving the outer flag lets a failure inside this block be seen on its own, while a segment
    // that had already failed stays failed.
    const bool before = context_.ok;
    context_.ok = true;
    body();
    const bool failed = !context_.ok;
    context_.ok = context_.ok && before;
    scanner_.useDelimiters(TOP_LEVEL_DELIMITERS);
    // ENABLE passes false here and recovers by skipping past ';' itself.
    if (failed && resyncOnError) {
        if (placeOf(reader_) == start) reader_.Get_token();  // never the block's own keyword again
        resync();
    }
}

// After an error inside a block, skips the rest of it: up to its END, or
// up to a word that can only start a top-level item, which is then
// handled as such.
void SectionParser::resync() {
    bool more = true;
    // The end of the file also ends the walk, leaving the caller to meet it.
    while (more) {
        int16_t keyword = -1;
        if (scanner_.isFreshKeyword(keyword)) {
            if (keyword == KW_END) return;
            if (startsTopLevelItem(keyword)) {
                scanner_.setPendingKeyword(keyword);
                return;
            }
        }
        more = reader_.Get_token();
    }
}

void SectionParser::parseSections(int16_t first, bool keep) {
    proceduralBlock(
        [this, first, keep] {
            // With keep, a second sections block is rejected if any section already holds
            // statements; without keep there is nothing to protect.
            for (Section which : {Section::INITIALIZATION, Section::RESET, Section::PRE_PROCESSING,
                                  Section::POST_PROCESSING}) {
                if (keep && !segment_.section(which).empty()) {
                    context_.error("Redeclare initialization");
                    return;
                }
            }
            // first is the keyword that opened the block. Each list returns in next the keyword
            // that ended it, so INITIALIZATION … RESET … END fills two sections.
            int16_t keyword = first;
            while (context_.ok && keyword != KW_END) {
                const std::optional<Section> which = sectionOf(keyword);
                if (!which) {
                    blockEndError(keyword);
                    return;
                }
                int16_t next = -1;
                StatementList statements = parseStatements(context_, next);
                // Parsed even when not kept, so the reader still passes over the statements.
                if (keep) segment_.setSection(*which, std::move(statements));
                keyword = next;
            }
        },
        true);
}

// A block ended by a keyword other than the ones it allows, or cut off
// by the end of the file (no keyword).
void SectionParser::blockEndError(int16_t keyword) {
    if (keyword < 0) {
        context_.error("Syntax Error", "END");
    } else {
        context_.error("Syntax Error");
    }
}

void SectionParser::parsePreset() {
    proceduralBlock([this] {
        int16_t next = -1;
        StatementList statements = parseStatements(context_, next);
        // Errors inside the statements were already shown; only a clean list is checked for its
        // END.
        if (!context_.ok) return;
        if (next != KW_END) {
            blockEndError(next);
            return;
        }
        // Each PRESET block appends one list, and runPreset selects the lists by position.
        segment_.addPreset(std::move(statements));
    }, true);
}

void SectionParser::parseEnable() {
    proceduralBlock([this] {
        // A second ENABLE is still read to its end so the reader stays in step, but its condition
        // is dropped.
        const bool redeclared = segment_.enableStatement() != nullptr;
        if (redeclared) context_.error("Redeclare ENABLE");
        int16_t op = -1;
        if (!reader_.Get_item(op, KeywordList(OPERATORS), OPERATOR_COUNT) || op != OP_EQUAL) {
            context_.error("Syntax Error", "=");
            scanner_.skipPast(';');
            return;
        }
        std::unique_ptr<ExprNode> condition = parseExpression(context_);
        if (condition == nullptr) scanner_.skipPast(';');
        if (condition != nullptr && !redeclared) {
            segment_.setEnableStatement(std::make_unique<EnableStatement>(std::move(condition)));
        }
    }, false);
}

}  // namespace tavrel
