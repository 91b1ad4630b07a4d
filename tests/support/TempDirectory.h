#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::testing {

// A fresh directory under the system's temporary directory, removed with the object.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file with the given contents and returns its full name.
    std::string writeFile(std::string_view name, std::string_view contents) const;
    // The names of the entries in the directory, sorted.
    std::vector<std::string> fileNames() const;

private:
    std::filesystem::path path_;
};

}  // namespace tavrel::testing
