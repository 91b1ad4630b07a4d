#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrel {

struct ParseContext;
class Segment;
class SourceReader;

// Token reading shared by the parsers of a segment block's items, with the
// recovery after an error: a keyword met while skipping is kept as pending
// and handled next by the block's dispatcher.
class SegmentScanner {
public:
    explicit SegmentScanner(ParseContext& context);

    ParseContext& context() { return context_; }
    SourceReader& reader() { return reader_; }

    void useDelimiters(const char* delimiters);

    // False, with the error shown, when the name is too long to keep.
    bool checkNameLength(const std::string& name);

    // A number of a parenthesised list, followed by one of the delimiters
    // allowed: "," where more values must follow, so that a ")" ends the list
    // too early; where a "," is allowed a blank separates values as well.
    // After an error the rest of the list is skipped.
    bool readListValue(float& value, std::string_view allowed);

    // Reads a number; a missing one, or one not followed by the expected
    // delimiter, is a syntax error.
    bool readValue(float& value, char expected = 0);

    // After an error, skips the rest of a construct up to the delimiter that
    // ends it (the current token included); a keyword on the way is pending.
    void skipPast(char delimiter);

    // After a construct that broke off, skips words up to the next keyword
    // (the current word included), which becomes pending.
    void skipToKeyword();

    // The current token is a keyword not yet acted on: once the file has
    // run out, the current token is an old one.
    bool isFreshKeyword(int16_t& keyword);

    void setPendingKeyword(int16_t keyword) { pendingKeyword_ = keyword; }
    // The pending keyword, or -1; it is pending no longer.
    int16_t takePendingKeyword();

private:
    static bool endsListValue(char delimiter, std::string_view allowed);

    ParseContext& context_;
    SourceReader& reader_;
    int16_t pendingKeyword_ = -1;
};

// What each parser of a block's items works on.
class SegmentItemParser {
protected:
    explicit SegmentItemParser(SegmentScanner& scanner);

    SegmentScanner& scanner_;
    ParseContext& context_;
    SourceReader& reader_;
    Segment& segment_;
};

}  // namespace tavrel
