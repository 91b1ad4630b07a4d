#include "adapt/SegmentFileWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <optional>
#include <vector>

#include "adapt/AdaptSegment.h"
#include "core/InputFile.h"
#include "core/OutputFile.h"
#include "engine/FuzzySet.h"
#include "engine/ScaledValue.h"

namespace tavrel {

namespace {

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The first two words of a line, upper-cased, without its comment.
std::pair<std::string, std::string> leadingWords(const std::string& line) {
    std::string text = line.substr(0, line.find('!'));
    for (char& c : text) {
        if (c == '(' || c == ';' || c == '\t' || c == ',') c = ' ';
    }
    std::vector<std::string> words;
    std::size_t at = 0;
    while (words.size() < 2) {
        const auto start = text.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        const auto end = text.find(' ', start);
        words.push_back(upper(text.substr(start, end - start)));
        at = end;
    }
    words.resize(2);
    return {words[0], words[1]};
}

bool isBlockKeyword(const std::string& word) {
    return word == "SEGMENT" || word == "FEEDBACK" || word == "SIM_SEGMENT" || word == "EVAL_SEGMENT";
}

// The block's lines with the regenerated lines before its closing END.
std::optional<std::vector<std::string>> spliceBlock(InputFile& in, const std::string& name,
                                                    const std::vector<std::string>& generated) {
    std::vector<std::string> block;
    bool inBlock = false;
    bool inSection = false;
    for (std::string line; in.readLine(line, std::string::npos); line.clear()) {
        if (line.back() == '\n') line.pop_back();
        const auto [first, second] = leadingWords(line);
        if (!inBlock) {
            if (isBlockKeyword(first) && second == name) {
                inBlock = true;
                block.push_back(line);
            }
            continue;
        }
        if (inSection) {
            if (first == "END") inSection = false;
            block.push_back(line);
            continue;
        }
        if (first == "INITIALIZATION" || first == "PRESET") inSection = true;
        if (first == "SYMBOL" || first == "IF" || first == "CYCLE_TIME") continue;
        if (first == "END") {
            block.insert(block.end(), generated.begin(), generated.end());
            block.push_back(line);
            return block;
        }
        block.push_back(line);
    }
    return std::nullopt;
}

bool isAnonymous(const std::string& symbolName) {
    return !symbolName.empty() && std::strchr("<>=+-", symbolName.front()) != nullptr;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}

class SegmentLines {
public:
    explicit SegmentLines(const AdaptSegment& segment) : segment_(segment), centers_(MAX_SYMBOLS) {
        foldGains();
    }

    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        out.push_back("CYCLE_TIME " + number(segment_.cycleTime()));
        for (int16_t s = 0; s < segment_.symbolCount(); ++s) {
            if (!isAnonymous(segment_.symbolName(s))) out.push_back(symbolLine(s));
        }
        for (int16_t r = 0; r < segment_.ruleCount(); ++r) {
            const RuleRecord* record = segment_.ruleRecordAt(r);
            if (record == nullptr) break;
            const std::string rule = ruleLine(*record);
            if (rule.empty()) continue;
            out.push_back(record->enabled ? rule : "! disabled: " + rule);
        }
        return out;
    }

private:
    std::string variable(int16_t v) const { return trimmed(segment_.variableNameAt(v)); }

    // A term "VAR IS NAME", or "VAR > 5" for a symbol a comparison made.
    std::string term(int16_t v, int16_t s) const {
        const std::string name = trimmed(segment_.symbolName(s));
        return variable(v) + (isAnonymous(name) ? " " : " IS ") + name;
    }

    std::string ruleLine(const RuleRecord& record) const {
        std::string text;
        for (int16_t i = 0; i < segment_.inputCount(); ++i) {
            const int16_t v = segment_.inputVariable(i);
            if (record.connective[v] == Connective::NONE) continue;
            if (record.symbol[v] < 0 || record.symbol[v] >= segment_.symbolCount()) return {};
            text += (text.empty() ? "IF " : " AND ") + term(v, record.symbol[v]);
        }
        if (text.empty() || record.outputVariable < 0 || record.outputSymbol < 0 ||
            record.outputSymbol >= segment_.symbolCount()) {
            return {};
        }
        return text + " THEN " + term(record.outputVariable, record.outputSymbol);
    }

    std::string symbolLine(int16_t s) const {
        const SymbolDef& def = segment_.symbolDef(s);
        std::string text = "SYMBOL " + trimmed(segment_.symbolName(s));
        if (def.forVariable >= 0) text += " OF " + variable(def.forVariable);
        text += " (" + number(def.below) + ", " + number(def.low) + ", " + number(def.high) + ", " +
                number(def.above) + ", " + number(truth(s));
        if (centers_[s]) {
            text += ", " + number(*centers_[s]);
        } else if (def.hasCenter) {
            text += ", " + number(def.center);
        }
        return text + ")";
    }

    // The truth of the symbol's antecedent set, which adapt mode may have
    // changed; the written truth for a symbol no rule tests.
    float truth(int16_t s) const {
        for (int16_t j = 0; j < segment_.setCount(); ++j) {
            if (segment_.setKey(j).symbol == s) return fromTruth(segment_.antecedentSet(j).truth());
        }
        return segment_.symbolDef(s).truth;
    }

    // The output's distance from 0.0 is scaled by its gain; scaling the
    // centers of its consequents by the gain gives the same weighted mean.
    void foldGains() {
        for (int16_t r = 0; r < segment_.ruleCount(); ++r) {
            const RuleRecord* record = segment_.ruleRecordAt(r);
            if (record == nullptr) break;
            const int16_t s = record->outputSymbol;
            if (record->outputVariable < 0 || s < 0 || s >= segment_.symbolCount() || centers_[s]) continue;
            if (isAnonymous(segment_.symbolName(s))) continue;
            const int16_t k = segment_.variable(record->outputVariable).outputIndex;
            if (k < 0) continue;
            const float gain = segment_.outputGain(k);
            if (gain == 1.0f) continue;
            const ScaledValue& output = *segment_.output(k);
            const SymbolShape shape = segment_.symbolShape(s, output);
            FuzzySet consequent(&output, shape.below, shape.low, shape.high, shape.above, shape.truth,
                                shape.center);
            if (!shape.hasCenter) consequent.computeCenter();
            const float scaled = output.decode(consequent.center()) * gain;
            centers_[s] = std::clamp(scaled, output.minimum(), output.maximum());
        }
    }

    const AdaptSegment& segment_;
    std::vector<std::optional<float>> centers_;
};

}  // namespace

bool writeSegmentFile(const AdaptSegment& segment, std::span<const std::string> sourceFiles,
                      const std::string& fileName, std::string& reason, FileOperations& operations) {
    const std::string name = upper(trimmed(segment.name()));
    const std::vector<std::string> generated = SegmentLines(segment).lines();
    std::optional<std::vector<std::string>> block;
    for (const std::string& source : sourceFiles) {
        InputFile in;
        if (in.open(source) && (block = spliceBlock(in, name, generated))) break;
    }
    if (!block) {
        reason = "the block of segment " + name + " was not found in the files loaded";
        return false;
    }
    char heading[160];
    std::snprintf(heading, sizeof heading, "! Segment %s as tuned by adapt mode: score %.4f, generation %d\n",
                  name.c_str(), segment.score(), segment.generation());
    std::string text = heading;
    for (const std::string& line : *block) text += line + "\n";

    OutputFile file(operations);
    if (!file.open(fileName, OutputFile::Mode::REPLACE) || !file.write(text) || !file.finish()) {
        reason = file.error();
        return false;
    }
    return true;
}

}  // namespace tavrel
