/*
 * Helpers the adapt menus share: they find a segment's place, show a number with a name under it,
 * and turn typed numbers into bounded values.
 */
#include "adapt/menus/MenuFields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "language/Segment.h"
#include "run/SegmentSystem.h"

namespace tavrel::menu_fields {

int16_t indexOf(const SegmentSystem& system, const Segment* segment) {
    if (segment == nullptr) return -1;
    for (int16_t i = 0; i < system.segmentCount(); ++i) {
        // Either of the two segments held at a place counts as a match.
        if (system.segment(i) == segment || system.ownSegment(i) == segment) return i;
    }
    return -1;
}

void showNumberAndName(int16_t number, const std::string& name, std::string& line, std::string& nameLine,
                       std::size_t column) {
    formatIntField(number, line, column, 2);
    // The name field spans the rest of the name line past column 7, or the name's own length when
    // the line is shorter, and a longer name widens it; for example, a 26-character line gives a
    // 19-character field.
    const std::size_t width = nameLine.size() > NAME_COLUMN ? nameLine.size() - NAME_COLUMN : name.size();
    formatTextField(name, nameLine, NAME_COLUMN, static_cast<int>(std::max(width, name.size())));
}

void showSegment(const SegmentSystem& system, int16_t index, std::string& line, std::string& nameLine,
                 std::size_t column) {
    const Segment* segment = system.segment(index);
    if (segment == nullptr) return;
    showNumberAndName(index, segment->name(), line, nameLine, column);
}

float realOr(double typed, float current) {
    // Values beyond the float range are refused rather than becoming infinity in the cast.
    if (!std::isfinite(typed) || std::fabs(typed) > std::numeric_limits<float>::max()) return current;
    return static_cast<float>(typed);
}

float realWithin(double typed, float lowest, float highest, float current) {
    const float value = realOr(typed, current);
    // An out-of-range value keeps current; it is not clamped.
    return value >= lowest && value <= highest ? value : current;
}

int16_t intWithin(double typed, int16_t lowest, int16_t highest) {
    // A non-number gives lowest, whereas realOr keeps the current value.
    if (!std::isfinite(typed)) return lowest;
    // The value is truncated before it is clamped: -0.7 becomes 0, and 1e9 becomes highest, so the
    // cast cannot overflow.
    return static_cast<int16_t>(std::clamp<double>(std::trunc(typed), lowest, highest));
}

}  // namespace tavrel::menu_fields
