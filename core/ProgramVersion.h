#pragma once

#include <string>
#include <string_view>

namespace tavrel {

// The line --version prints: "PROGRAM (Tavrel) VERSION" and a newline.
// TAVREL_VERSION comes from the build (the tavrel_version target of the
// programs' libraries).
inline std::string versionLine(std::string_view program) {
    return std::string(program) + " (Tavrel) " TAVREL_VERSION "\n";
}

}  // namespace tavrel
