#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace tavrel {

class ScaledValue;
struct SymbolDef;

// (x, degree) points of a membership function as FCL writes them.
using Points = std::vector<std::pair<double, double>>;

// A value that encodes to exactly this code: its decoded value when that
// reads back, else the middle of the code's interval.
float valueOfCode(const ScaledValue& value, uint16_t code);

// The points of a symbol laid on a value, following the engine's integer
// arithmetic: an edge whose truncated slope falls short of the height gets
// a point one code before its shoulder with the degree the engine reaches
// there (rising), or keeps its residual degree at its foot and drops to 0
// one code after (falling); a foot on the shoulder inside the range becomes
// a step one code wide, since FCL holds the outermost degrees beyond the points.
Points enginePoints(const SymbolDef& symbol, const ScaledValue& value);

// Undoes the extra points enginePoints adds, so that a shape written from
// a segment reads back as the same trapezoid. Only points within one code
// or two of their neighbour (in a range of that span) are taken for such.
void dropEngineEdgePoints(Points& points, double span);

}  // namespace tavrel
