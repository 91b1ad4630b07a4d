#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/FclModel.h"
#include "exchange/FclTokenizer.h"

namespace tavrel {

// Reads one FUNCTION_BLOCK. Settings the engine has no equivalent for (other
// operators, activation, accumulation and defuzzification methods, a
// default that replaces the output) are errors, not approximations.
class FclParser {
public:
    // False with errorLine() and error() set at the first problem.
    bool parse(std::string_view text, FclFunctionBlock& block);
    int errorLine() const { return errorLine_; }
    const std::string& error() const { return error_; }

private:
    using ConditionPtr = std::unique_ptr<FclCondition>;

    const FclToken& peek(std::size_t ahead = 0) const;
    const FclToken& next();
    bool isName(const char* keyword, std::size_t ahead = 0) const;
    bool isSymbol(const char* symbol) const;
    bool expectName(const char* keyword);
    bool expectSymbol(const char* symbol);
    bool readName(const char* what, std::string& name);
    bool readNumber(double& value);
    bool fail(std::string message);
    bool failAt(int line, std::string message);

    bool parseDeclarations(FclFunctionBlock& block, bool output);
    bool parseVariableBlock(FclFunctionBlock& block, bool output);
    bool parseRange(FclVariable& variable);
    bool parseTerm(FclVariable& variable);
    bool parseShape(FclTerm& term);
    bool parseDefuzzifySetting(const std::string& keyword);
    bool parseRuleBlock(FclFunctionBlock& block);
    bool parseOperatorSetting(const std::string& keyword);
    bool parseRule(FclFunctionBlock& block);
    ConditionPtr parseCondition(int depth);
    ConditionPtr parseOperand(int depth);
    bool parseConclusions(FclRule& rule);

    std::vector<FclToken> tokens_;
    std::size_t position_ = 0;
    int errorLine_ = 0;
    std::string error_;
};

}  // namespace tavrel
