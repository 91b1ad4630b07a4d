#pragma once

#include <cstdint>
#include <memory>

namespace tavrel {

class ExprNode;
struct ParseContext;

// Reads one expression from the segment's reader:
//   expression := [ "-" | "+" ] operand { operator operand }
//   operand    := variable | system variable | number | "(" expression ")"
// Two binding levels: + and - weakest; * / comparisons AND OR stronger; left
// to right within a level. The expression ends with the token ended by ";",
// at THEN (consumed), or at the end of the file. Errors are shown and clear
// the success flag; the result is null only then (an empty expression is an
// error). depth counts open parentheses and starts at 0.
std::unique_ptr<ExprNode> parseExpression(ParseContext& context, int16_t& depth);

}  // namespace tavrel
