#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/FclModel.h"
#include "exchange/FclTokenizer.h"

namespace tavrel {

// Reads the FUNCTION_BLOCKs of an FCL file and hands back one. Settings the
// engine has no equivalent for (other operators, activation and
// defuzzification methods) are errors, not approximations. After an error
// the parser goes on at the next statement, so that one pass reports every
// error of the file, up to MAX_ERRORS.
class FclParser {
public:
    static constexpr std::size_t MAX_ERRORS = 50;

    // The block named wanted (any case), or, when wanted is empty, the only
    // one. False with errors() when the file or that block has any.
    bool parse(std::string_view text, FclFunctionBlock& block, const std::string& wanted = {});
    // In the order met; the first is also errorLine() and error().
    const std::vector<FclNote>& errors() const { return errors_; }
    int errorLine() const { return errors_.empty() ? 0 : errors_.front().line; }
    std::string error() const { return errors_.empty() ? std::string() : errors_.front().text; }

private:
    using ConditionPtr = std::unique_ptr<FclCondition>;

    const FclToken& peek(std::size_t ahead = 0) const;
    const FclToken& next();
    bool isName(const char* keyword, std::size_t ahead = 0) const;
    bool isSymbol(const char* symbol) const;
    bool isBlockStart() const;
    bool expectName(const char* keyword);
    bool expectSymbol(const char* symbol);
    bool readName(const char* what, std::string& name);
    bool readNumber(double& value);
    bool fail(std::string message);
    bool failAt(int line, std::string message);
    bool full() const { return errors_.size() >= MAX_ERRORS; }
    // After an error in a statement: on after its ";", or at a word that
    // ends the enclosing block.
    void skipStatement(const char* blockEnd);

    bool parseFunctionBlock(FclFunctionBlock& block);
    bool parseDeclarations(FclFunctionBlock& block, bool output);
    bool parseVariableBlock(FclFunctionBlock& block, bool output);
    bool parseRange(FclVariable& variable);
    bool parseTerm(FclVariable& variable);
    bool parseShape(FclTerm& term);
    bool parseDefuzzifySetting(FclFunctionBlock& block, FclVariable& variable, const std::string& keyword);
    bool parseDefault(FclVariable& variable);
    bool parseRuleBlock(FclFunctionBlock& block);
    bool parseOperatorSetting(FclFunctionBlock& block, const std::string& keyword);
    bool parseRule(FclFunctionBlock& block);
    ConditionPtr parseCondition(int depth);
    ConditionPtr parseOperand(int depth);
    bool parseConclusions(FclRule& rule);

    std::vector<FclToken> tokens_;
    std::size_t position_ = 0;
    std::vector<FclNote> errors_;
};

}  // namespace tavrel
