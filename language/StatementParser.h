#pragma once

#include <cstdint>

#include "language/StatementList.h"

namespace tavrel {

struct ParseContext;

// Reads statements from the segment's reader:
//   statements := { IF expression THEN statements [ ELSE statements ] ENDIF
//                 | variable = expression ; }
// up to a keyword other than IF, whose index in the segment keyword list is
// stored in nextKeyword (-1 at the end of the file). An error is shown, clears
// the success flag and ends this list and every enclosing one; an empty token
// (as in "x = 1 ; ;") is a syntax error. IFs nest to any depth: the open ones
// are kept on an explicit stack.
StatementList parseStatements(ParseContext& context, int16_t& nextKeyword);

}  // namespace tavrel
