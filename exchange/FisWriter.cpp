/*
 * Turns a segment into a fuzzy inference system file in two stages. First FclWriter writes the
 * segment as FCL text, and FclParser reads that text back into an FclFunctionBlock. Then the
 * [Input], [Output] and [Rules] sections are built from that block, and a fixed sugeno [System]
 * header is put in front. write runs the steps in order: inputTerms, outputTerms, rules. Any step
 * can stop the whole write by setting error_. omissions_ is shared: it starts with FclWriter's
 * list, and rules adds to it.
 */
#include "exchange/FisWriter.h"

#include <algorithm>

#include "exchange/FclParser.h"
#include "exchange/FclWriter.h"
#include "exchange/NumberText.h"
#include "exchange/TermPoints.h"
#include "language/Segment.h"

namespace tavrel {

namespace {

// Goes through float, so a double prints as the shortest text of its float rounding; 0.1 gives
// "0.1", not a long tail of digits.
std::string number(double x) { return shortestText(static_cast<float>(x)); }

// Joins with one space and no trailing blank: {0, 2.5} gives "0 2.5".
std::string numbers(std::initializer_list<double> values) {
    std::string text;
    for (double v : values) text += (text.empty() ? "" : " ") + number(v);
    return text;
}

// The number is 1-based, as the MF numbers of a section are. It is 0 when no term has the name,
// and rules writes that 0 as is.
int termNumber(const FclVariable& variable, const std::string& name) {
    for (std::size_t k = 0; k < variable.terms.size(); ++k) {
        if (variable.terms[k].name == name) return static_cast<int>(k + 1);
    }
    return 0;
}

// The terms of a condition with the connectives between them; false when
// AND and OR both occur.
bool flatten(const FclCondition& c, std::vector<const FclCondition*>& terms, bool& joinedByAnd, bool& joined) {
    // Leaves are collected left to right, so the order of terms follows the condition as written.
    if (c.kind == FclCondition::TERM) {
        terms.push_back(&c);
        return true;
    }
    const bool isAnd = c.kind == FclCondition::AND;
    // joined records whether a connective has been seen. The first one fixes joinedByAnd. For (a
    // AND b) OR c, the root OR sets joinedByAnd false, and the left AND then fails here.
    if (joined && isAnd != joinedByAnd) return false;
    joined = true;
    joinedByAnd = isAnd;
    return flatten(*c.left, terms, joinedByAnd, joined) && flatten(*c.right, terms, joinedByAnd, joined);
}

}  // namespace

// trimf a b c or trapmf a b c d from the points FCL holds: a first or last
// point at full degree holds it to the end of the range.
bool FisWriter::inputTerms(const FclFunctionBlock& block, std::string& text) {
    int index = 0;
    for (const FclVariable& v : block.variables) {
        if (v.output) continue;
        text += "\n[Input" + std::to_string(++index) + "]\nName='" + v.name + "'\nRange=[" +
                numbers({v.minimum, v.maximum}) + "]\nNumMFs=" + std::to_string(v.terms.size()) + "\n";
        int mf = 0;
        for (const FclTerm& term : v.terms) {
            // Works on a copy so the block keeps its points. Dropping the points that enginePoints
            // adds for truncated edges leaves at most one slope point on each side.
            Points p = term.points;
            dropEngineEdgePoints(p, v.minimum, v.maximum);
            double top = 0.0;
            for (const auto& point : p) top = std::max(top, point.second);
            // A height other than exactly 1 stops the whole write, since both shapes peak at 1.
            if (top != 1.0) {
                error_ = "symbol " + term.name + " of " + v.name + " has a height of " + number(top) +
                         "; trimf and trapmf reach 1";
                return false;
            }
            // The height check guarantees a point above 0, so both scans stop inside the list.
            std::size_t first = 0;
            while (p[first].second == 0.0) ++first;
            std::size_t last = p.size() - 1;
            while (p[last].second == 0.0) --last;
            // When there is no zero point before the first nonzero one, the shape is held at full
            // degree to the left, so a equals b at the range edge or before it. Example in [0,10]:
            // (0,1),(5,1),(7,0) gives trapmf 0 0 5 7. And (2,0),(4,1),(6,0) gives b = c = 4, so
            // trimf 2 4 6.
            const double a = first > 0 ? p[first - 1].first : std::min(p[first].first, v.minimum);
            const double b = first > 0 ? p[first].first : a;
            const double c = last + 1 < p.size() ? p[last].first : std::max(p[last].first, v.maximum);
            const double d = last + 1 < p.size() ? p[last + 1].first : c;
            text += "MF" + std::to_string(++mf) + "='" + term.name + "':" +
                    (b == c ? "'trimf',[" + numbers({a, b, d}) : "'trapmf',[" + numbers({a, b, c, d})) + "]\n";
        }
    }
    return true;
}

bool FisWriter::outputTerms(const FclFunctionBlock& block, std::string& text) {
    // Counts only outputs, so [Output1] is the first output whatever inputs come before it.
    int index = 0;
    for (const FclVariable& v : block.variables) {
        if (!v.output) continue;
        text += "\n[Output" + std::to_string(++index) + "]\nName='" + v.name + "'\nRange=[" +
                numbers({v.minimum, v.maximum}) + "]\nNumMFs=" + std::to_string(v.terms.size()) + "\n";
        int mf = 0;
        for (const FclTerm& term : v.terms) {
            // Only singletons can be written, as sugeno constants. The first other term ends the
            // write with an error.
            if (term.shape != FclTerm::SINGLETON) {
                error_ = "output term " + term.name + " of " + v.name + " is not a value";
                return false;
            }
            text += "MF" + std::to_string(++mf) + "='" + term.name + "':'constant',[" + number(term.value) + "]\n";
        }
    }
    return true;
}

// inputs, outputs (1) : 1 for AND, 2 for OR.
std::string FisWriter::rules(const FclFunctionBlock& block) {
    // Each rule becomes one line with one column per variable, in block order. Inputs come before
    // the comma and outputs after it. If a variable appears twice, its last mention wins. Example:
    // variables in1, in2, out, and "in1 is its first term AND out is its second" gives "1 0, 2 (1)
    // : 1". A single-term condition never sets joinedByAnd, so it is written as AND.
    std::string text;
    for (const FclRule& rule : block.rules) {
        std::vector<const FclCondition*> terms;
        bool joinedByAnd = true;
        bool joined = false;
        if (!flatten(*rule.condition, terms, joinedByAnd, joined)) {
            // A rule that mixes AND and OR is skipped. It is listed among the omissions instead of
            // failing the write.
            omissions_.push_back("rule " + rule.label + ": AND and OR in one rule");
            continue;
        }
        std::string inputs;
        std::string outputs;
        for (const FclVariable& v : block.variables) {
            int index = 0;
            if (v.output) {
                for (const FclConclusion& c : rule.conclusions) {
                    if (c.variable == v.name) index = termNumber(v, c.term);
                }
            } else {
                for (const FclCondition* t : terms) {
                    if (t->variable == v.name) index = termNumber(v, t->term);
                }
            }
            std::string& side = v.output ? outputs : inputs;
            side += (side.empty() ? "" : " ") + std::to_string(index);
        }
        text += inputs + ", " + outputs + " (1) : " + (joinedByAnd ? "1" : "2") + "\n";
    }
    return text;
}

// Goes through FCL text so that the file holds exactly the block FclWriter makes. The parts FCL
// leaves out are then left out here too.
bool FisWriter::write(std::string& text) {
    FclWriter fcl(segment_);
    std::string fclText;
    if (!fcl.write(fclText)) {
        error_ = fcl.error();
        return false;
    }
    // This is an assignment, so FclWriter's list replaces any earlier one. rules runs after this
    // line; if it ran before, its entries would be lost.
    omissions_ = fcl.omissions();
    FclParser parser;
    FclFunctionBlock block;
    // A read-back failure is reported with the parser's line and message.
    if (!parser.parse(fclText, block)) {
        error_ = "its rules read back wrong at line " + std::to_string(parser.errorLine()) + ": " + parser.error();
        return false;
    }
    std::string body;
    // Short-circuits. A partly built body is discarded along with the error.
    if (!inputTerms(block, body) || !outputTerms(block, body)) return false;
    const std::string ruleLines = rules(block);
    // Empty when every rule mixed AND and OR, or when the block has none.
    if (ruleLines.empty()) {
        error_ = "segment " + segment_.name() + " has no rule the format can say";
        return false;
    }
    const auto count = [&block](bool output) {
        return std::to_string(std::count_if(block.variables.begin(), block.variables.end(),
                                            [output](const FclVariable& v) { return v.output == output; }));
    };
    // NumRules counts newlines, and rules ends each line with exactly one. The methods are fixed:
    // the block's terms are already constants, and the weighted mean is computed by wtaver.
    const std::string system = "[System]\nName='" + block.name + "'\nType='sugeno'\nVersion=2.0\nNumInputs=" +
                               count(false) + "\nNumOutputs=" + count(true) + "\nNumRules=" +
                               std::to_string(std::count(ruleLines.begin(), ruleLines.end(), '\n')) +
                               "\nAndMethod='min'\nOrMethod='max'\nImpMethod='prod'\nAggMethod='sum'\n"
                               "DefuzzMethod='wtaver'\n";

    // Lines starting with % come first as comments, ahead of [System].
    text = "% Segment " + segment_.name() + " written by tvrsim: a sugeno system whose output terms are\n"
           "% constants at the centers the rules use, as the segment takes the weighted mean.\n";
    text += segment_.edgeMode() == EdgeMode::EXACT
                ? "% Input terms are the degrees the engine computes at the values of its codes.\n"
                : "% Input terms run straight; the segment's own edges have whole-number slopes\n"
                  "% (it has no EXACT_EDGES) and may fall short of them by a little.\n";
    // The wording depends on the segment's weighting mode. Each branch ends in a newline.
    text += segment_.exactWeights() ? "% An output is set where some rule reaches a degree of 0.002; then every rule\n"
                  "% weighs its whole degree.\n"
                                    : "% A rule fires from a degree of 0.002 on and weighs its degree in hundredths.\n";
    text += "% Where no rule fires the segment holds its outputs; the format takes the middle of the range.\n";
    if (!omissions_.empty()) {
        text += "% The format cannot say these parts of the segment; they are left out or renamed:\n";
        for (const std::string& line : omissions_) text += "%   " + line + "\n";
    }
    // Sections go in the order [System], inputs, outputs, [Rules].
    text += system + body + "\n[Rules]\n" + ruleLines;
    return true;
}

}  // namespace tavrel
