#pragma once

#include "language/SegmentBase.h"

namespace tavrel {

// The procedural sections of a segment with their keywords, in the order they are written.
struct SectionName {
    SegmentBase::Section which;
    const char* keyword;
};

inline constexpr SectionName SECTION_NAMES[] = {{SegmentBase::Section::INITIALIZATION, "INITIALIZATION"},
                                                {SegmentBase::Section::RESET, "RESET"},
                                                {SegmentBase::Section::PRE_PROCESSING, "PRE_PROCESSING"},
                                                {SegmentBase::Section::POST_PROCESSING, "POST_PROCESSING"}};

}  // namespace tavrel
