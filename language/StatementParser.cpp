/*
 * Builds a StatementList from the reader one token at a time, keeping each open IF on a stack so
 * nesting needs no recursion. Each token is rematched against the reader's keyword list: IF opens
 * a branch, ELSE and ENDIF switch or close the innermost one, another keyword ends the outermost
 * list, and a variable name starts an assignment. New statements go into the innermost open branch
 * list, or the outermost list when none is open.
 */
#include "language/StatementParser.h"

#include <vector>

#include "language/ExpressionParser.h"
#include "language/ParseContext.h"
#include "language/Segment.h"
#include "language/SegmentKeywords.h"
#include "language/SourceReader.h"
#include "language/Statements.h"

namespace tavrel {

namespace {

using namespace segment_words;

// variable = expression ;  after the variable's name.
std::unique_ptr<Statement> parseAssignment(ParseContext& context, int16_t variable) {
    int16_t op = -1;
    // The token after the variable name must be the equals operator; any other operator or token
    // is a syntax error.
    if (!context.reader.Get_item(op, KeywordList(OPERATORS), OPERATOR_COUNT) || op != OP_EQUAL) {
        context.error("Syntax Error");
        return nullptr;
    }
    std::unique_ptr<ExprNode> expression = parseExpression(context);
    if (expression == nullptr) return nullptr;
    VariableRecord& record = context.segment.variable(variable);
    // Marks the variable as written by a statement; the statement writes through the record's
    // value object.
    record.assigned = true;
    return std::make_unique<AssignStatement>(variable, record.value.get(), std::move(expression));
}

// An IF whose THEN or ELSE list is being read. The statement is kept even
// when its lists end at a wrong keyword.
struct OpenIf {
    // Stays valid after the IF is appended to its list, because only its owning pointer moves.
    IfStatement* statement;
    bool inElse;

    StatementList& list() const { return inElse ? statement->elseList() : statement->thenList(); }
};

class StatementsParser {
public:
    explicit StatementsParser(ParseContext& context) : context_(context) {}

    StatementList parse(int16_t& nextKeyword) {
        StatementList outermost;
        nextKeyword = -1;
        SourceReader& reader = context_.reader;
        // Stops once an error has cleared context_.ok, returning the statements read so far.
        while (context_.ok) {
            if (!reader.Get_token()) {
                if (!open_.empty()) context_.error("Illegal keyword");  // an IF cut off by the end of the file
                break;
            }
            if (reader.tokenLength() == 0) {
                context_.error("Syntax Error");
                break;
            }
            StatementList& list = open_.empty() ? outermost : open_.back().list();
            int16_t keyword = -1;
            // Rescans the current token without advancing; a top-level declaration keyword counts
            // as no keyword, so it reaches the variable lookup.
            if (!reader.Get_item(keyword, 0, false) || isTopLevelDeclaration(keyword)) keyword = -1;
            if (keyword >= 0 && keyword != KW_IF) {
                if (open_.empty()) {
                    // Only at the outermost level does a keyword end the list; inside an IF it is
                    // taken as ELSE or ENDIF.
                    nextKeyword = keyword;
                    break;
                }
                endList(keyword);
            } else if (keyword == KW_IF) {
                openIf(list);
            } else if (const int16_t v = context_.segment.findVariable(reader.foldedToken()); v >= 0) {
                if (std::unique_ptr<Statement> statement = parseAssignment(context_, v)) {
                    list.append(std::move(statement));
                }
            } else {
                context_.error("Syntax Error");
            }
        }
        return outermost;
    }

private:
    // IF condition THEN, after the IF.
    void openIf(StatementList& list) {
        std::unique_ptr<ExprNode> condition = parseExpression(context_);
        // With no condition nothing is opened, so the statements that follow go into the enclosing
        // list.
        if (condition == nullptr) return;
        auto statement = std::make_unique<IfStatement>(std::move(condition));
        open_.push_back({statement.get(), false});
        list.append(std::move(statement));
    }

    // ELSE starts the ELSE list of the innermost IF, ENDIF closes it.
    void endList(int16_t keyword) {
        OpenIf& innermost = open_.back();
        if (keyword == KW_ELSE && !innermost.inElse) {
            innermost.inElse = true;
            return;
        }
        // A second ELSE or any other keyword is reported but still closes the innermost IF; e.g.
        // IF a ... ELSE ... ELSE reports at the second ELSE.
        if (keyword != KW_ENDIF) context_.error("Illegal keyword");
        open_.pop_back();
    }

    ParseContext& context_;
    std::vector<OpenIf> open_;  // the outermost first
};

}  // namespace

StatementList parseStatements(ParseContext& context, int16_t& nextKeyword) {
    return StatementsParser(context).parse(nextKeyword);
}

}  // namespace tavrel
