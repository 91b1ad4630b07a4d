#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/EdgeMode.h"

namespace tavrel {

class ScaledValue;
struct SymbolShape;

// (x, degree) points of a membership function as FCL writes them.
using Points = std::vector<std::pair<double, double>>;

// A value whose position on the code scale (before the 16-bit wrap) is
// exactly this one: its decoded value when that reads back, else the middle
// of the position's interval.
float valueOfPosition(const ScaledValue& value, int32_t position);
inline float valueOfCode(const ScaledValue& value, uint16_t code) { return valueOfPosition(value, code); }

// The points of the degrees the engine computes for a set of this shape at
// each code, placed at the values of the codes. Truncated edges get a point
// one code before the shoulder with the degree the edge reaches there
// (rising), or keep their residual degree at the foot and drop to 0 one code
// after it (falling); an edge whose truncated slope is 0 is a step at its
// shoulder (rising) or foot (falling). A foot on the shoulder inside the
// range is a step one code wide, since FCL holds the outermost degrees
// beyond the points.
Points enginePoints(const SymbolShape& shape, const ScaledValue& value, EdgeMode edges);

// Undoes the extra points enginePoints adds for truncated edges, so that a
// shape written from a segment reads back as the same trapezoid. Only points
// within one code or two of their neighbour are taken for such, and a last
// point at or beyond the range's maximum with a degree between 0 and the
// height. True when some were found.
bool dropEngineEdgePoints(Points& points, double minimum, double maximum);

}  // namespace tavrel
