#include "language/StatementParser.h"

#include "language/ExpressionParser.h"
#include "language/ParseContext.h"
#include "language/Segment.h"
#include "language/SegmentKeywords.h"
#include "language/SourceReader.h"
#include "language/Statements.h"

namespace tavrel {

namespace {

using namespace segment_words;

// IF condition THEN statements [ ELSE statements ] ENDIF, after the IF. The
// statement is kept even when its lists end at a wrong keyword.
std::unique_ptr<Statement> parseIf(ParseContext& context, int16_t nesting) {
    if (nesting >= ParseContext::MAX_NESTING) {
        context.error("Nesting too deep");
        return nullptr;
    }
    int16_t depth = 0;
    std::unique_ptr<ExprNode> condition = parseExpression(context, depth);
    if (condition == nullptr) return nullptr;
    auto statement = std::make_unique<IfStatement>(std::move(condition));
    int16_t keyword = -1;
    statement->thenList() = parseStatements(context, keyword, static_cast<int16_t>(nesting + 1));
    if (context.ok && keyword == KW_ELSE) {
        statement->elseList() = parseStatements(context, keyword, static_cast<int16_t>(nesting + 1));
    }
    if (context.ok && keyword != KW_ENDIF) context.error("Illegal keyword");
    return statement;
}

// variable = expression ;  after the variable's name.
std::unique_ptr<Statement> parseAssignment(ParseContext& context, int16_t variable) {
    int16_t op = -1;
    if (!context.reader.Get_item(op, KeywordList(OPERATORS), OPERATOR_COUNT) || op != OP_EQUAL) {
        context.error("Syntax Error");
        return nullptr;
    }
    int16_t depth = 0;
    std::unique_ptr<ExprNode> expression = parseExpression(context, depth);
    if (expression == nullptr) return nullptr;
    VariableRecord& record = context.segment.variable(variable);
    record.assigned = true;
    return std::make_unique<AssignStatement>(variable, record.value.get(), std::move(expression));
}

}  // namespace

StatementList parseStatements(ParseContext& context, int16_t& nextKeyword, int16_t nesting) {
    StatementList list;
    SourceReader& reader = context.reader;
    nextKeyword = -1;
    while (context.ok) {
        if (!reader.Get_token()) return list;
        if (reader.tokenLength() == 0) continue;
        int16_t keyword = -1;
        if (reader.Get_item(keyword, 0, false) && keyword != KW_IF) {
            nextKeyword = keyword;
            return list;
        }
        std::unique_ptr<Statement> statement;
        if (keyword == KW_IF) {
            statement = parseIf(context, nesting);
        } else if (const int16_t v = context.segment.findVariable(reader.foldedToken()); v >= 0) {
            statement = parseAssignment(context, v);
        } else {
            context.error("Syntax Error");
        }
        if (statement != nullptr) list.append(std::move(statement));
    }
    return list;
}

}  // namespace tavrel
