#pragma once

#include <memory>

namespace tavrel {

class ExprNode;
struct ParseContext;

// Reads one expression from the segment's reader:
//   expression := [ "-" | "+" ] operand { operator operand }
//   operand    := variable | system variable | number | "(" expression ")"
// Two binding levels: + and - weakest; * / comparisons AND OR stronger; left
// to right within a level. The expression ends with the token ended by ";"
// or at THEN (consumed); the end of the file inside it is an error. Errors
// are shown and clear the success flag; the result is null only then (an
// empty expression is an error). Parentheses nest to any depth. A word that is neither a name nor a
// number reads as 0.0 with a warning.
std::unique_ptr<ExprNode> parseExpression(ParseContext& context);

}  // namespace tavrel
