/*
 * Keeps an ordered list of directories and finds the first one holding a named regular file.
 * Entries from TAVREL_FONT_PATH go before the built-in defaults.
 */
#include "ui/raster/FontSearchPath.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace tavrel {

FontSearchPath::FontSearchPath()
    : directories_{"/usr/share/consolefonts", "/usr/share/hershey-fonts"} {}

FontSearchPath FontSearchPath::fromEnvironment() {
    FontSearchPath path;
    const char* variable = std::getenv("TAVREL_FONT_PATH");
    if (variable == nullptr) return path;
    std::vector<std::filesystem::path> extra;
    std::string_view rest(variable);
    // Splits on colons and drops empty pieces; for example, ":a::b" gives a, then b.
    while (!rest.empty()) {
        std::size_t colon = rest.find(':');
        std::string_view entry = rest.substr(0, colon);
        if (!entry.empty()) extra.emplace_back(entry);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    // The environment entries keep their order and all come before the defaults.
    path.directories_.insert(path.directories_.begin(), extra.begin(), extra.end());
    return path;
}

void FontSearchPath::prepend(const std::filesystem::path& directory) {
    directories_.insert(directories_.begin(), directory);
}

std::filesystem::path FontSearchPath::find(std::string_view fileName) const {
    for (const auto& directory : directories_) {
        std::filesystem::path candidate = directory / fileName;
        std::error_code error;
        // The error_code overload turns an unreadable directory into a miss instead of an
        // exception, so the search goes on.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return {};
}

}  // namespace tavrel
