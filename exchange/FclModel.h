#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavrel {

// An error or a warning with the line of the FCL file it concerns.
struct FclNote {
    int line = 0;
    std::string text;
};

// A FUNCTION_BLOCK as read, before it is checked against what a segment can say.
struct FclTerm {
    enum Shape { POINTS, SINGLETON };
    std::string name;
    Shape shape = POINTS;
    std::vector<std::pair<double, double>> points;  // (x, degree); TRIANGLE and TRAPEZOID become points
    double value = 0.0;                              // of a singleton
    bool hasCenter = false;                          // the file fixes where the term acts (its centroid)
    double center = 0.0;
    int line = 0;
};

struct FclVariable {
    std::string name;
    bool output = false;
    int line = 0;
    int blockLine = 0;  // of its FUZZIFY or DEFUZZIFY block, 0 when it has none
    bool hasRange = false;
    double minimum = 0.0;
    double maximum = 0.0;
    std::vector<FclTerm> terms;
    // What an output takes in a cycle where no rule fires: its value held
    // (NC), a value, or a value at the start and held after it (value | NC).
    enum Default { HOLD, VALUE, START_VALUE };
    Default whenNoRuleFires = HOLD;
    double defaultValue = 0.0;
    int defaultLine = 0;
};

// A condition: a term "VAR IS [NOT] TERM" or AND / OR of two conditions.
struct FclCondition {
    enum Kind { TERM, AND, OR };
    Kind kind = TERM;
    std::string variable;
    std::string term;
    bool negated = false;
    bool grouped = false;  // written in parentheses
    std::unique_ptr<FclCondition> left;
    std::unique_ptr<FclCondition> right;
    int line = 0;
};

struct FclConclusion {
    std::string variable;
    std::string term;
};

struct FclRule {
    int block = 0;  // the RULEBLOCK it stands in, counted from 0
    std::string label;
    std::unique_ptr<FclCondition> condition;
    std::vector<FclConclusion> conclusions;
    int line = 0;
};

struct FclFunctionBlock {
    std::string name;
    std::vector<FclVariable> variables;  // inputs and outputs in declaration order
    std::vector<FclRule> rules;          // of every RULEBLOCK in order
    int ruleBlocks = 0;
    int accumulateMaxLine = 0;           // of an ACCU : MAX, 0 when none
    std::vector<FclNote> warnings;
};

}  // namespace tavrel
