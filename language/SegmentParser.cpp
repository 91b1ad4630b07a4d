#include "language/SegmentParser.h"

#include <string>
#include <string_view>

#include "language/DataTableParser.h"
#include "language/DeclarationParser.h"
#include "language/ParseContext.h"
#include "language/RuleParser.h"
#include "language/SectionParser.h"
#include "language/Segment.h"
#include "language/SegmentKeywords.h"
#include "language/SegmentScanner.h"
#include "language/SourceReader.h"

namespace tavrel {

namespace {

using namespace segment_words;

// The top level of a segment block: its name, the dispatch of each item to
// the parser of its kind, CYCLE_TIME, EXACT_EDGES, EXACT_WEIGHTS, DATA_TABLE and END.
class SegmentParser {
public:
    SegmentParser(Segment& segment, SourceReader& reader, SourceErrorReporter& errors)
        : reader_(reader),
          segment_(segment),
          context_(reader, segment, errors),
          scanner_(context_),
          declarations_(scanner_),
          rules_(scanner_),
          sections_(scanner_) {}

    bool parse() {
        scanner_.useDelimiters(TOP_LEVEL_DELIMITERS);
        if (!reader_.Get_string(writtenName_)) {
            context_.error("Syntax Error", "segment name");
            return false;
        }
        if (scanner_.checkNameLength(writtenName_)) segment_.setName(writtenName_);
        bool ended = false;
        while (!ended) {
            int16_t keyword = scanner_.takePendingKeyword();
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
            case KW_IN: declarations_.declareVariable(VariableKind::IN); break;
            case KW_OUT: declarations_.declareVariable(VariableKind::OUT); break;
            case KW_INOUT: declarations_.declareVariable(VariableKind::INOUT); break;
            case KW_LOCAL: declarations_.declareVariable(VariableKind::LOCAL); break;
            case KW_SYMBOL: declarations_.declareSymbol(); break;
            case KW_IF: rules_.parseRule(); break;
            case KW_CYCLE_TIME: parseCycleTime(); break;
            case KW_INITIALIZATION: sections_.parseSections(KW_INITIALIZATION, true); break;
            case KW_RESET:
            case KW_PRE_PROCESSING:
            case KW_BEGIN:
            case KW_POST_PROCESSING:
                // The block is read to its END but not kept.
                context_.error("A section block starts with INITIALIZATION");
                sections_.parseSections(keyword, false);
                break;
            case KW_PRESET: sections_.parsePreset(); break;
            case KW_ENABLE: sections_.parseEnable(); break;
            case KW_EXACT_EDGES: segment_.setEdgeMode(EdgeMode::EXACT); break;
            case KW_EXACT_WEIGHTS: segment_.setExactWeights(true); break;
            case KW_GAIN: parseGain(); break;
            case KW_DATA_TABLE: return readDataTable();
            case KW_END: parseEnd(); return true;
            default: break;  // keywords without meaning here, and empty tokens
        }
        return false;
    }

    // GAIN output value: the gain the output's rule base starts with. The
    // value is read also after an unknown output.
    void parseGain() {
        if (!reader_.Get_token()) {
            context_.error("Syntax Error");
            return;
        }
        const int16_t v = segment_.findVariable(reader_.foldedToken());
        const VariableKind kind = v >= 0 ? segment_.variable(v).kind : VariableKind::IN;
        const bool isOutput = kind == VariableKind::OUT || kind == VariableKind::INOUT;
        if (!isOutput) context_.error("Undefined output");
        float gain = 1.0f;
        if (scanner_.readValue(gain) && isOutput) segment_.variable(v).gain = gain;
    }

    void parseCycleTime() {
        float seconds = 0.0f;
        if (scanner_.readValue(seconds)) segment_.setCycleTime(seconds);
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
        if (end == DataTableEnd::STOPPED) scanner_.skipPast(';');
        return end == DataTableEnd::ABANDONED;
    }

    SourceReader& reader_;
    Segment& segment_;
    ParseContext context_;
    SegmentScanner scanner_;
    DeclarationParser declarations_;
    RuleParser rules_;
    SectionParser sections_;
    std::string writtenName_;  // the segment's name as written, also when refused
};

}  // namespace

bool parseSegment(Segment& segment, SourceReader& enclosing, SourceErrorReporter& errors) {
    SourceReader reader(enclosing, KeywordList(KEYWORDS), KEYWORD_COUNT);
    return SegmentParser(segment, reader, errors).parse();
}

}  // namespace tavrel
