#pragma once

// Segment blocks the adapt tests load.
namespace tavrel::testing {

// One input, one output, one rule.
inline constexpr const char* ONE_RULE_SEGMENT = R"(ONE
IN A (0, 10)
OUT Y (0, 10)
SYMBOL LOW OF A (0, 0, 2, 5)
SYMBOL SMALL OF Y (0, 0, 1, 3)
IF A IS LOW THEN Y IS SMALL
END ONE
)";

}  // namespace tavrel::testing
