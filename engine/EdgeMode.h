#pragma once

#include <cstdint>

namespace tavrel {

// How a fuzzy set keeps its edges' slopes. TRUNCATED: whole degree units per
// code, so a wide edge falls short of its shoulder and of its foot. EXACT:
// 16.16 fixed point, rounded up, so an edge runs from its foot to its
// shoulder within one degree unit; a degree is one 32-bit product shifted
// right by 16.
enum class EdgeMode : uint8_t { TRUNCATED, EXACT };

}  // namespace tavrel
