#pragma once

#include <string>

namespace tavrel {

// Environment variable holding the code that unlocks data-table contents.
inline constexpr const char* ACCESS_CODE_VARIABLE = "TAVREL_ACCESS_CODE";
inline constexpr const char* DEFAULT_ACCESS_CODE = "kvq";

// The code from the environment, or the default when it is unset or empty.
std::string accessCodeFromEnvironment();

}  // namespace tavrel
