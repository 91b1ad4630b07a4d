#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/FclModel.h"

namespace tavrel {

// Reads a fuzzy inference system file ([System], [InputN], [OutputN],
// [Rules]) into the model an FCL function block is read into, so that the
// same builder makes the segment. Taken are the systems a segment computes
// as written: AND as min, OR as max, trimf and trapmf inputs, rule weights
// of 1, and outputs whose defuzzification is the weighted mean of the fired
// rules' centers: sugeno with constant outputs and wtaver, or mamdani with
// trimf or trapmf outputs of one area, prod implication, sum aggregation and
// centroid (each term's weight is then its degree times that area). Every
// other setting is an error with its line; one pass reports them all, up
// to MAX_ERRORS. Where no rule fires an output takes the middle of its
// range, as the format's own evaluation does.
class FisParser {
public:
    static constexpr std::size_t MAX_ERRORS = 50;

    bool parse(std::string_view text, FclFunctionBlock& block);
    // In line order; the first is also errorLine() and error().
    const std::vector<FclNote>& errors() const { return errors_; }
    int errorLine() const { return errors_.empty() ? 0 : errors_.front().line; }
    std::string error() const { return errors_.empty() ? std::string() : errors_.front().text; }

private:
    struct Setting {
        std::string value;
        int line = 0;
    };
    struct System {
        int line = 0;
        Setting name, type, inputs, outputs, rules, andMethod, orMethod, impMethod, aggMethod, defuzzMethod;
    };
    struct VariableSection {
        FclVariable variable;
        int declaredTerms = -1;
        std::vector<std::string> shapes;  // of each term, as written
    };

    bool fail(int line, std::string message);
    bool readSystemLine(const std::string& key, const std::string& value, int line);
    bool readVariableLine(VariableSection& section, const std::string& key, const std::string& value, int line);
    bool readTerm(VariableSection& section, const std::string& key, const std::string& value, int line);
    bool readRule(const std::string& text, int line);
    bool checkSystem();
    void checkCount(const Setting& setting, std::size_t found, const char* what);
    bool checkOutputTerms(VariableSection& section);
    FclFunctionBlock assemble();

    System system_;
    std::vector<VariableSection> inputs_;
    std::vector<VariableSection> outputs_;
    struct RuleLine {
        std::vector<int> conditions;
        std::vector<int> conclusions;
        bool joinedByAnd = true;
        int line = 0;
    };
    std::vector<RuleLine> rules_;
    int rulesLine_ = 0;
    std::vector<FclNote> errors_;
};

}  // namespace tavrel
