#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/FclModel.h"

namespace tavrel {

// Turns a FUNCTION_BLOCK into the text of a segment file: VAR_INPUT and
// VAR_OUTPUT become IN and OUT, terms become symbols of their variable,
// rules become IF ... THEN lines. The segment has exact edges and weights
// (EXACT_EDGES, EXACT_WEIGHTS), so that it computes the file as written,
// unless the file carries the points of truncated slopes that --export-fcl
// writes for a segment without them. What the segment language cannot say
// (term shapes other than trapezoids, AND and OR mixed in an order the
// engine does not fold in, NOT of a term that has no trapezoid complement,
// a variable named twice in one condition) is an error with its line.
class FclSegmentBuilder {
public:
    // source names the FCL file in the segment's opening comment.
    bool build(const FclFunctionBlock& block, const std::string& source, std::string& segmentText);
    static constexpr std::size_t MAX_ERRORS = 50;

    // Every error found, up to MAX_ERRORS; the first is also errorLine() and error().
    const std::vector<FclNote>& errors() const { return errors_; }
    int errorLine() const { return errors_.empty() ? 0 : errors_.front().line; }
    std::string error() const { return errors_.empty() ? std::string() : errors_.front().text; }
    // The parser's warnings and the builder's: ranges taken from terms,
    // values clamped into their range, inputs the clock will feed.
    const std::vector<FclNote>& warnings() const { return warnings_; }

private:
    struct Symbol {
        std::string name;
        int variable;
        float below, low, high, above, truth, center;
        bool hasCenter;
    };
    struct Term {
        int variable;
        int symbol;
    };
    struct Condition {
        std::vector<Term> terms;        // in variable order
        std::vector<bool> joinedByAnd;  // connective written before each term after the first
    };

    bool fail(int line, std::string message);
    void warn(int line, std::string message);
    bool resolveRange(FclVariable& variable);
    void checkAccumulation();
    std::string defaultSections() const;
    bool addSymbols(const FclVariable& variable, int index);
    bool symbolFromPoints(const FclVariable& variable, const FclTerm& term, Symbol& symbol);
    int variableIndex(const std::string& name) const;
    int symbolIndex(int variable, const std::string& name) const;
    int negatedSymbol(int variable, int symbol, int line);
    bool collectTerms(const FclCondition& condition, std::vector<Term>& terms);
    bool flatten(const FclCondition& condition, Condition& flat);
    bool addRules(const FclRule& rule);
    std::string declarations() const;

    const FclFunctionBlock* block_ = nullptr;
    std::vector<FclVariable> variables_;  // the block's, each with its range
    std::vector<Symbol> symbols_;
    std::vector<std::string> ruleLines_;
    std::vector<int> rulesPerOutput_;
    bool shapedOutputs_ = false;
    // Some term carries the points of the engine's truncated slopes: the
    // segment then computes them without exact edges.
    bool truncatedEdges_ = false;
    std::vector<FclNote> errors_;
    std::vector<FclNote> warnings_;
};

}  // namespace tavrel
