/*
 * Creates a uniquely named temporary directory, writes files into it, lists it, and removes the
 * whole tree when the object is destroyed.
 */
#include "tests/support/TempDirectory.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace tavrel::testing {

TempDirectory::TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so pattern then holds the name of the
    // directory it created.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDirectory::~TempDirectory() {
    // The error_code overload reports through ignored instead of throwing, so the destructor never
    // throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDirectory::writeFile(std::string_view name, std::string_view contents) const {
    const std::filesystem::path file = path_ / name;
    // Binary mode keeps the contents byte for byte, line ends included.
    std::ofstream out(file, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return file.string();
}

std::vector<std::string> TempDirectory::fileNames() const {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // Sorted because directory_iterator gives no fixed order, which lets tests compare against a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tavrel::testing
