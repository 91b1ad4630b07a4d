#pragma once

#include <cstdio>
#include <string>

namespace tavrel {

// A file written whole or not at all: the contents go to a temporary file
// beside the target, which replaces the target only on commit. A temporary
// file not committed is removed; nothing else is ever removed.
class ReplacingFile {
public:
    explicit ReplacingFile(std::string path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the empty temporary file, for a writer that writes to
    // temporaryPath() itself; false with the reason in error.
    bool reserve(std::string& error);
    // Writes the temporary file; false with the reason in error.
    bool write(const std::string& contents, std::string& error);
    // Renames the written temporary file over the target.
    bool commit(std::string& error);
    const std::string& temporaryPath() const { return temporaryPath_; }

private:
    // A fresh temporary file beside the target, open for writing.
    std::FILE* open(std::string& error);

    std::string path_;
    std::string temporaryPath_;
};

}  // namespace tavrel
