/*
 * Writes a tuned segment back as source text: its CYCLE_TIME, SYMBOL, GAIN and rule lines are
 * regenerated from the segment and spliced into a copy of the segment's block, taken from the
 * first loaded source file that holds it, in place of the old ones. The result goes to a new file
 * under a heading with score and generation. Numbers are written as the shortest decimals that
 * read back to the same float or, for sets whose codes count, to the same code.
 */
#include "adapt/SegmentFileWriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "adapt/AdaptSegment.h"
#include "core/InputFile.h"
#include "core/OutputFile.h"
#include "engine/FuzzySet.h"
#include "engine/RuleBase.h"
#include "engine/ScaledValue.h"

namespace tavrel {

namespace {

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Only spaces are trimmed; a line of spaces gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The first two words of a line, upper-cased, without its comment.
std::pair<std::string, std::string> leadingWords(const std::string& line) {
    // Everything from '!' on is a comment, and '(', ';', tabs and commas separate words like
    // spaces: "Segment Pump(x) ! note" gives SEGMENT and PUMP. Missing words come back empty.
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
    // Lines before the block and after its END are dropped. The block opens on a block keyword
    // followed by the name, which the caller upper-cases as leadingWords does.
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
        // Inside an INITIALIZATION or PRESET section every line is kept, and its END closes only
        // the section, not the block.
        if (inSection) {
            if (first == "END") inSection = false;
            block.push_back(line);
            continue;
        }
        if (first == "INITIALIZATION" || first == "PRESET") inSection = true;
        // Outside sections, old lines of the kinds the generated lines replace are dropped.
        if (first == "SYMBOL" || first == "IF" || first == "CYCLE_TIME" || first == "GAIN") continue;
        // The first END outside a section closes the block; the regenerated lines go just before
        // it.
        if (first == "END") {
            block.insert(block.end(), generated.begin(), generated.end());
            block.push_back(line);
            return block;
        }
        block.push_back(line);
    }
    // A file ending before the block's END counts as not holding the block.
    return std::nullopt;
}

// Names starting with <, >, =, + or - belong to symbols a comparison made; they get no SYMBOL line
// and are written without IS.
bool isAnonymous(const std::string& symbolName) {
    return !symbolName.empty() && std::strchr("<>=+-", symbolName.front()) != nullptr;
}

// A number as the segment reader reads it.
float readBack(const char* text) {
    // Clamped to the float range so that an overflowing decimal reads as the largest float rather
    // than an infinity.
    return static_cast<float>(std::clamp(std::strtod(text, nullptr), -double{FLT_MAX}, double{FLT_MAX}));
}

// value rounded to digits significant digits, without an exponent unless
// that is shorter.
std::string decimalText(double value, int digits) {
    char text[40];
    // When %g uses an exponent, the same significant digits in fixed notation are tried and the
    // shorter text kept: 12000 at two digits becomes 12000 instead of 1.2e+04, while 1.5e-05
    // stays, as 0.000015 is longer.
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    const char* exponent = std::strchr(text, 'e');
    if (exponent == nullptr) return text;
    const int power = std::atoi(exponent + 1);
    char plain[400];
    std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - power), std::strtod(text, nullptr));
    return std::strlen(plain) <= std::strlen(text) ? plain : text;
}

// The shortest decimal, rounded from one of the values near, that reads back
// to a float keeps accepts; none when no decimal of up to 17 digits does.
std::optional<std::string> shortestDecimal(std::initializer_list<double> near,
                                           const std::function<bool(float)>& keeps) {
    // Digit counts rise from 1, so the first count with an accepted text wins; within it the
    // shortest text is taken, the earlier value on a tie. keeps is called on candidates and may
    // change state.
    for (int digits = 1; digits <= 17; ++digits) {
        std::optional<std::string> shortest;
        for (const double value : near) {
            const std::string text = decimalText(value, digits);
            if ((!shortest || text.size() < shortest->size()) && keeps(readBack(text.c_str()))) shortest = text;
        }
        if (shortest) return shortest;
    }
    return std::nullopt;
}

// The shortest decimal that reads back to exactly this float.
std::string exactDecimal(float value) {
    // NaN, and any value no decimal reproduces, is written as 0.
    if (std::isnan(value)) return "0";
    return shortestDecimal({value}, [value](float x) { return x == value; }).value_or("0");
}

// What the segment computes with a symbol's numbers: the codes of one of its
// fuzzy sets, or the floats as written when no adapt-made set holds them.
struct SymbolTarget {
    const ScaledValue* value = nullptr;  // the set's variable; null: keep the floats
    SymbolShape shape;
};

class SegmentLines {
public:
    explicit SegmentLines(const AdaptSegment& segment) : segment_(segment) {}

    // Order: cycle time, named symbols, gains other than exactly 1, then rules in table order up
    // to the first missing record. Rules that cannot be written are left out, and disabled ones
    // are kept as comment lines.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        out.push_back("CYCLE_TIME " + exactDecimal(segment_.cycleTime()));
        for (int16_t s = 0; s < segment_.symbolCount(); ++s) {
            if (!isAnonymous(segment_.symbolName(s))) out.push_back(symbolLine(s));
        }
        for (int16_t k = 0; k < segment_.outputCount(); ++k) {
            const RuleBase* base = segment_.ruleBase(k);
            if (base == nullptr || base->gain() == 1.0f) continue;
            out.push_back("GAIN " + variable(segment_.outputVariable(k)) + " " + exactDecimal(base->gain()));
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

    // Terms of the tested inputs in input order, for example IF TEMP IS HOT AND FLOW > 5 THEN
    // VALVE IS OPEN; empty when a symbol is out of range, nothing is tested or the consequent is
    // missing.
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

    // An antecedent set of a symbol that no consequent uses: adapt mode may
    // have moved its codes away from the floats, so they are what counts.
    SymbolTarget target(int16_t s) const {
        // A symbol that any rule concludes keeps its floats. Otherwise the last set in set order
        // with this symbol supplies the codes; with none the floats are kept.
        SymbolTarget target;
        for (int16_t r = 0; r < segment_.ruleCount(); ++r) {
            const RuleRecord* record = segment_.ruleRecordAt(r);
            if (record != nullptr && record->outputSymbol == s) return target;
        }
        for (int16_t j = 0; j < segment_.setCount(); ++j) {
            if (segment_.setKey(j).symbol != s) continue;
            const FuzzySet& set = segment_.antecedentSet(j);
            target.value = set.value();
            target.shape = {set.below(), set.low(), set.high(), set.above(), set.truth(), set.center()};
        }
        return target;
    }

    std::string symbolLine(int16_t s) const {
        const SymbolDef& def = segment_.symbolDef(s);
        const SymbolTarget aim = target(s);
        SymbolDef written = def;
        std::array<std::string, 6> numbers;
        if (aim.value == nullptr) {
            numbers = {exactDecimal(def.below), exactDecimal(def.low), exactDecimal(def.high),
                       exactDecimal(def.above), exactDecimal(def.truth), exactDecimal(def.center)};
        } else {
            // The center is first left out so centerOf finds the center a set of this shape
            // computes; it is written only when the definition had one or that center misses the
            // target.
            written.hasCenter = false;
            // The order matters: each call stores its chosen float in written, so later numbers
            // are searched against the earlier ones already rounded.
            numbers[0] = keptCode(written, &SymbolDef::below, &SymbolShape::below, aim);
            numbers[1] = keptCode(written, &SymbolDef::low, &SymbolShape::low, aim);
            numbers[2] = keptCode(written, &SymbolDef::high, &SymbolShape::high, aim);
            numbers[3] = keptCode(written, &SymbolDef::above, &SymbolShape::above, aim);
            numbers[4] = keptCode(written, &SymbolDef::truth, &SymbolShape::truth, aim);
            if (def.hasCenter || centerOf(written, *aim.value) != aim.shape.center) {
                written.hasCenter = true;
                numbers[5] = keptCode(written, &SymbolDef::center, &SymbolShape::center, aim);
            }
        }
        std::string text = "SYMBOL " + trimmed(segment_.symbolName(s));
        if (def.forVariable >= 0) text += " OF " + variable(def.forVariable);
        text += " (" + numbers[0] + ", " + numbers[1] + ", " + numbers[2] + ", " + numbers[3] + ", " + numbers[4];
        if (written.hasCenter) text += ", " + numbers[5];
        return text + ")";
    }

    // The center a set of the written shape computes for itself.
    static uint16_t centerOf(const SymbolDef& def, const ScaledValue& value) {
        const SymbolShape shape = Segment::shapeOf(def, value);
        FuzzySet set(&value, shape.below, shape.low, shape.high, shape.above, shape.truth, shape.center);
        set.computeCenter();
        return set.center();
    }

    // The shortest decimal for one number of the symbol that gives the
    // target's code, written into def; the float itself when none does.
    static std::string keptCode(SymbolDef& def, float SymbolDef::*number, uint16_t SymbolShape::*code,
                                const SymbolTarget& aim) {
        const float original = def.*number;
        const ScaledValue& value = *aim.value;
        const uint16_t wanted = aim.shape.*code;
        // The middle of the code's interval, and the float that was written.
        const bool isTruth = code == &SymbolShape::truth;
        // middle is the center of the interval the wanted code covers: for a value, minimum plus
        // (wanted + 0.5) / VALUE_SCALE of the range.
        const double middle = isTruth ? (wanted + 0.5) / TRUTH_SCALE
                                      : value.minimum() + (wanted + 0.5) / VALUE_SCALE *
                                                              (double{value.maximum()} - value.minimum());
        // Decimals farther than reach from both the middle and the written float are refused, so
        // no far-off number that happens to give the code is chosen.
        const double reach = isTruth ? 1.0 / TRUTH_SCALE
                                     : 2.0 * std::fabs(double{value.maximum()} - value.minimum()) / VALUE_SCALE;
        const auto keeps = [&](float x) {
            if (std::fabs(double{x} - original) > reach && std::fabs(double{x} - middle) > reach) return false;
            def.*number = x;
            return Segment::shapeOf(def, value).*code == wanted;
        };
        // The middle is listed first, so on equal length a decimal rounded from it wins.
        const std::optional<std::string> text = shortestDecimal({middle, original}, keeps);
        // keeps leaves its last candidate in def, so def is set again to the chosen decimal's
        // float, or to the original when no decimal gives the code.
        def.*number = text ? readBack(text->c_str()) : original;
        return text.value_or(exactDecimal(original));
    }

    const AdaptSegment& segment_;
};

}  // namespace

bool writeSegmentFile(const AdaptSegment& segment, std::span<const std::string> sourceFiles,
                      const std::string& fileName, std::string& reason, FileOperations& operations) {
    // Upper-cased to match the upper-cased second word that spliceBlock compares.
    const std::string name = upper(trimmed(segment.name()));
    const std::vector<std::string> generated = SegmentLines(segment).lines();
    std::optional<std::vector<std::string>> block;
    // Files are tried in order; the first that opens and holds the block is used.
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
    // Open, write and finish run in order and stop at the first failure, whose message becomes the
    // reason.
    if (!file.open(fileName, OutputFile::Mode::REPLACE) || !file.write(text) || !file.finish()) {
        reason = file.error();
        return false;
    }
    return true;
}

}  // namespace tavrel
