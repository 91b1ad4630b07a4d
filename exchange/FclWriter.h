#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel {

class Segment;
class ScaledValue;
struct RuleRecord;

// Writes the rules of a loaded segment as an FCL (IEC 61131-7) FUNCTION_BLOCK:
// the rule inputs and outputs with their ranges, every symbol a rule uses as
// a TERM (input terms as points, outputs as singletons at the consequent
// centers, METHOD : COGS), and the rules of each output in a RULEBLOCK.
// What FCL cannot say is left out and listed in a comment block at the top.
class FclWriter {
public:
    explicit FclWriter(Segment& segment);

    // The FCL text; false (see error()) when the segment cannot be written.
    bool write(std::string& text);
    // What was left out, one line each.
    const std::vector<std::string>& omissions() const { return omissions_; }
    const std::string& error() const { return error_; }

private:
    struct Term {
        int16_t symbol;
        std::string name;
    };

    bool collectVariables();
    bool dropVariablesWithoutRules();
    std::vector<Term> termsOf(int16_t variable, bool output);
    std::string inputTermPoints(int16_t symbol, const ScaledValue& value) const;
    std::string outputTermValue(int16_t symbol, const ScaledValue& value) const;
    void noteWhatIsLeftOut();
    std::string ruleText(int n, const RuleRecord& record, const std::vector<std::vector<Term>>& inputTerms,
                         const std::vector<Term>& outputTerms) const;
    bool usable(const RuleRecord& record, int n);
    std::string plainName(int16_t variable) const;

    Segment& segment_;
    std::vector<int16_t> inputs_;   // variable indices of the rule inputs
    std::vector<int16_t> outputs_;  // and of the rule outputs
    std::vector<bool> usableRules_;  // by rule number
    std::vector<std::string> omissions_;
    std::string error_;
};

}  // namespace tavrel
