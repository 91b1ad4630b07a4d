#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace tavrel {

// A text file the program reads, held to the limits that every reader of
// the program shares, so that an endless input (a device such as /dev/zero,
// a huge sparse file) ends in a message instead of a hang:
// - only a regular file is read (a symbolic link is followed);
// - reading stops with an error once more than MAX_BYTES bytes or more than
//   MAX_LINES lines would be taken, checked as it reads.
// Errors name the file: "NAME: not a regular file", "NAME: larger than ...".
//
//     InputFile file;
//     std::string line;
//     if (file.open(name))
//         while (file.readLine(line, 255)) use(line);
//     if (file.failed()) report(file.error());
class InputFile {
public:
    static constexpr std::uint64_t MAX_BYTES = 64 * 1024 * 1024;
    static constexpr std::uint64_t MAX_LINES = 1'000'000;

    struct Limits {
        std::uint64_t bytes = MAX_BYTES;
        std::uint64_t lines = MAX_LINES;
    };

    InputFile() = default;
    explicit InputFile(Limits limits) : limits_(limits) {}

    // False, with the reason in error(), when the file cannot be opened or is
    // no regular file.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }

    // The next byte, or EOF at the end of the file, after an error, or when
    // the byte would pass a limit.
    int get();
    // Appends bytes to line up to and including a newline, at most maxBytes
    // of them. False when nothing was left to read or the read failed.
    bool readLine(std::string& line, std::size_t maxBytes);
    // Passes over the next count bytes (or to the end) without counting them
    // against the limits; the number of lines they ended.
    std::uint64_t skip(std::uint64_t count);
    // The rest of the file; false when it could not all be read.
    bool readAll(std::string& text);

    // A read found nothing more: the end of the file or an error.
    bool ended() const { return ended_; }
    // The file could not be opened at all (it is missing, may not be read
    // or is a directory); error() has the system's reason.
    bool unopened() const { return unopened_; }
    // It could not be opened, it was refused, a read failed or a limit was
    // passed; error() says which.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& name() const { return name_; }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    bool fail(const std::string& reason);

    Limits limits_;
    std::unique_ptr<std::FILE, Closer> file_;
    std::string name_;
    std::string error_;
    std::uint64_t bytes_ = 0;
    std::uint64_t lines_ = 0;
    bool ended_ = false;
    bool unopened_ = false;
};

}  // namespace tavrel
