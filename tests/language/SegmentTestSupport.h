/*
 * Helpers for language tests that build segments and expression trees from text written to
 * temporary files. loadSegment reads a whole segment block with a reader that has no keywords. It
 * returns the segment together with the sink that collected its posted lines. ExpressionFixture
 * parses single expressions against its own segment, using the segment keyword list and procedural
 * delimiters. valueOf reads back the decoded current value of a variable by name.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ScaledValue.h"
#include "language/ExprNode.h"
#include "language/ExpressionParser.h"
#include "language/ParseContext.h"
#include "language/Segment.h"
#include "language/SegmentKeywords.h"
#include "language/SourceErrorReporter.h"
#include "language/SourceReader.h"
#include "tests/support/CollectingMessageSink.h"
#include "tests/support/TempDirectory.h"

namespace tavrel::testing {

// A segment loaded from text, with the lines it posted.
struct LoadedSegment {
    // The sink lives on the heap so its address stays fixed when the LoadedSegment is moved out of
    // loadSegment, because the segment is built holding that pointer.
    std::unique_ptr<CollectingMessageSink> sink = std::make_unique<CollectingMessageSink>();
    std::unique_ptr<Segment> segment;
    // Holds the result of Segment::load; segment is set even when this is false, so the posted
    // lines of a failed load can still be checked.
    bool loaded = false;

    const std::vector<std::string>& lines() const { return sink->lines; }
    Segment& operator*() const { return *segment; }
    Segment* operator->() const { return segment.get(); }
};

// Loads the segment block in text (starting with its name) from a file.
inline LoadedSegment loadSegment(std::string_view text, SegmentLoadOptions options = {}) {
    // The directory and its file last only until loadSegment returns, after load has finished
    // reading them.
    TempDirectory directory;
    const std::string file = directory.writeFile("segment.seg", text);
    // A keyword list with only its end entry and a count of 0, so the reader knows no block words.
    static const char* const NONE[] = {""};
    SourceReader reader(file, KeywordList(NONE), 0, false);
    LoadedSegment result;
    result.segment = std::make_unique<Segment>(0, result.sink.get());
    result.loaded = result.segment->load(reader, options);
    return result;
}

// Parses one expression of procedural text against a segment's variables.
class ExpressionFixture {
public:
    // sink_ is declared before segment_, so it is constructed first and is valid when the segment
    // takes its address.
    ExpressionFixture() : segment_(0, &sink_) {}

    Segment& segment() { return segment_; }
    const std::vector<std::string>& lines() const { return sink_.lines; }

    // Each call rewrites expression.txt, so only the latest text is read, and ok() then reflects
    // only this call.
    std::unique_ptr<ExprNode> parse(std::string_view text) {
        const std::string file = directory_.writeFile("expression.txt", text);
        SourceReader reader(file, KeywordList(segment_words::KEYWORDS), segment_words::KEYWORD_COUNT, false);
        // The arguments fold case to upper, use the procedural delimiters and '!' as comment
        // character, and keep the reader quiet, matching the flag order the reader tests show.
        reader.Configure(false, segment_words::PROCEDURAL_DELIMITERS, '!', false);
        SourceErrorReporter errors(&sink_, nullptr);
        ParseContext context(reader, segment_, errors);
        std::unique_ptr<ExprNode> tree = parseExpression(context);
        // The parse flag is copied out before the context and reader go out of scope.
        ok_ = context.ok;
        return tree;
    }
    bool ok() const { return ok_; }

private:
    TempDirectory directory_;
    CollectingMessageSink sink_;
    Segment segment_;
    bool ok_ = true;
};

// Decoded value of a variable of a segment.
inline float valueOf(const Segment& segment, std::string_view name) {
    for (int16_t i = 0; i < segment.variableCount(); ++i) {
        std::string stored = segment.variableNameAt(i);
        // Stored names may end in one blank, which is dropped here so a plain name such as "X"
        // matches a stored "X ".
        if (!stored.empty() && stored.back() == ' ') stored.pop_back();
        if (stored == name) {
            const ScaledValue& value = *segment.variable(i).value;
            // The raw current value is decoded to a float through the variable's own ScaledValue.
            return value.decode(value.current());
        }
    }
    // This value is returned when no variable has the name, so a misspelled name shows up as a
    // failed comparison.
    return -99999.0f;
}

}  // namespace tavrel::testing
