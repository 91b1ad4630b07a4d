#pragma once

#include <cstdint>

namespace tavrel {

// What a candidate of adapt mode changed in its parent; the first six are
// drawn by weight, the last marks the copy a run starts from.
enum class AdaptAction : uint8_t {
    CHANGE_RULES,
    ADJUST_INPUT_SET,
    ADD_NEW_RULE,
    DISPATCH_RULE,
    ALTER_CYCLE_TIME,
    ALTER_OUTPUT_GAIN,
    INITIAL_CLONE,
};

inline constexpr int DRAWN_ACTION_COUNT = 6;
inline constexpr int ACTION_COUNT = 7;

// "CHANGE_RULES." and so on, with the final point.
inline const char* actionName(AdaptAction action) {
    constexpr const char* NAMES[ACTION_COUNT] = {
        "CHANGE_RULES.",     "ADJUST_INPUT_SET.",  "ADD_NEW_RULE.",  "DISPATCH_RULE.",
        "ALTER_CYCLE_TIME.", "ALTER_OUTPUT_GAIN.", "INITIAL_CLONE.",
    };
    const auto index = static_cast<uint8_t>(action);
    return index < ACTION_COUNT ? NAMES[index] : "";
}

}  // namespace tavrel
