#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/widgets/ValueFields.h"

namespace tavrel {

class Segment;
class SegmentSystem;

// The fields the adapt menus share: a segment or variable shown as its
// number in a line's field and its name in the "   ==>" line under it.
namespace menu_fields {

inline constexpr std::size_t NAME_COLUMN = 7;

// The place of the segment in the system; -1 when it is not there.
int16_t indexOf(const SegmentSystem& system, const Segment* segment);
void showNumberAndName(int16_t number, const std::string& name, std::string& line, std::string& nameLine,
                       std::size_t column);
void showSegment(const SegmentSystem& system, int16_t index, std::string& line, std::string& nameLine,
                 std::size_t column);
// The number typed, or current when the text was no number a float holds.
float realOr(double typed, float current);
// The number typed when, as a float, it lies within lowest..highest; else
// current.
float realWithin(double typed, float lowest, float highest, float current);
// The number typed truncated toward zero and held within lowest..highest
// (lowest when it was no number).
int16_t intWithin(double typed, int16_t lowest, int16_t highest);
// "X" or a blank.
inline std::string mark(bool on) { return on ? "X" : " "; }

}  // namespace menu_fields

}  // namespace tavrel
