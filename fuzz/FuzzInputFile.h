#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavrel::fuzz {

// The readers take file names, so every fuzz input is written to one
// in-memory file (no disk traffic between runs) that they open by its
// /proc name. The file goes with the object.
class FuzzInputFile {
public:
    FuzzInputFile();
    ~FuzzInputFile();
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    // Replaces the file's contents with the bytes; returns its name.
    const std::string& write(const uint8_t* data, std::size_t size);

private:
    int descriptor_ = -1;
    std::string fileName_;
};

}  // namespace tavrel::fuzz
