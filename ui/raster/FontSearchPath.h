#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace tavrel {

// The directories searched for font files, in order: those of the
// environment variable TAVREL_FONT_PATH (colon-separated), then the Debian
// locations of the console and the stroked fonts.
class FontSearchPath {
public:
    FontSearchPath();  // the Debian locations only
    explicit FontSearchPath(std::vector<std::filesystem::path> directories)
        : directories_(std::move(directories)) {}
    static FontSearchPath fromEnvironment();

    void prepend(const std::filesystem::path& directory);
    const std::vector<std::filesystem::path>& directories() const { return directories_; }
    // The first existing file of that name; empty when there is none.
    std::filesystem::path find(std::string_view fileName) const;

private:
    std::vector<std::filesystem::path> directories_;
};

}  // namespace tavrel
