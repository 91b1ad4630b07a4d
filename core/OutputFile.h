#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/FileOperations.h"

namespace tavrel {

// A file the program writes, written so that a failure loses nothing:
// - REPLACE writes a regular file (or a new one) into a temporary file beside
//   it and renames that over it when finished, so the old contents stay whole
//   until the new ones are complete. A symbolic link is followed and stays a
//   link. What is not a regular file (a device, a pipe) is written in place.
// - APPEND adds to the end of the file, creating it when it is missing.
// Writes are buffered. Every failure of open, write, flush, close or rename
// is reported (false, with "PATH: reason" in error()); the one path ever
// removed is a temporary file this object created.
//
//     OutputFile file;
//     if (!file.open(name, OutputFile::Mode::REPLACE) || !file.write(text) || !file.finish())
//         report(file.error());
class OutputFile {
public:
    enum class Mode { REPLACE, APPEND };

    // The operations are not owned; tests pass ones that fail.
    explicit OutputFile(FileOperations& operations = systemFileOperations());
    // A file that was not finished is abandoned: closed, its temporary file
    // removed, the target left as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool open(const std::string& path, Mode mode);
    // Writes to a stream that stays open and is not owned (standard
    // output); finish() then writes out the buffer and flushes the stream.
    void attach(std::FILE* stream, std::string name);

    // False once anything has failed; nothing more is written then.
    bool write(std::string_view bytes);
    // Writes out the buffer, flushes, closes and renames into place.
    bool finish();

    bool good() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    static constexpr std::size_t BUFFER_BYTES = 1 << 16;

    bool openInPlace(const std::string& path, int flags);
    bool openReplacing(const std::string& target);
    bool openTemporary(const std::string& target, const struct stat* existing);
    bool isOpen() const { return descriptor_ >= 0 || stream_ != nullptr; }
    bool writeBuffer();
    bool writeBytes(const char* bytes, std::size_t count);
    bool closeDescriptor();
    bool fail(const std::string& what);
    void abandon();

    FileOperations& operations_;
    std::string name_;       // what the user named, for messages
    std::string target_;     // where the contents end up
    std::string temporary_;  // the temporary file, empty when writing in place
    int descriptor_ = -1;
    bool ownsDescriptor_ = false;
    std::FILE* stream_ = nullptr;
    std::string buffer_;
    std::string error_;
};

}  // namespace tavrel
