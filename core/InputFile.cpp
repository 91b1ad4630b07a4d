/*
 * Reads a file byte by byte through stdio while counting bytes and newlines against the configured
 * limits. get is the counted path that readLine and readAll build on, while skip reads without
 * counting. Every failure goes through fail, which marks the file ended and keeps only the first
 * reason, prefixed with the file name.
 */
#include "core/InputFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace tavrel {

bool InputFile::open(const std::string& path) {
    // Each open starts from a clean state and closes any earlier file. ended_ starts true, so a
    // failed open also reads as ended.
    file_.reset();
    name_ = path;
    error_.clear();
    bytes_ = 0;
    lines_ = 0;
    ended_ = true;
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    // Only an fopen failure or a directory marks the file unopened. A failed fstat or a
    // non-regular file counts as opened and then refused.
    unopened_ = !file;
    if (!file) return fail(std::strerror(errno));
    struct stat status {};
    if (::fstat(fileno(file.get()), &status) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(status.st_mode)) {
        unopened_ = true;  // no file at all, as when it is missing
        return fail(std::strerror(EISDIR));
    }
    if (!S_ISREG(status.st_mode)) return fail("not a regular file");
    file_ = std::move(file);
    ended_ = false;
    return true;
}

int InputFile::get() {
    if (file_ == nullptr || ended_) return EOF;
    const int c = std::getc(file_.get());
    if (c == EOF) {
        ended_ = true;
        if (std::ferror(file_.get()) != 0) fail(std::string("read error: ") + std::strerror(errno));
        return EOF;
    }
    // Limits are checked after a byte is read but before it is counted. With a limit of 3 bytes, a
    // fourth byte is refused, while a file of exactly 3 bytes reaches EOF first and reads in full.
    if (bytes_ >= limits_.bytes) {
        fail("too large (more than " + std::to_string(limits_.bytes) + " bytes)");
        return EOF;
    }
    if (lines_ >= limits_.lines) {
        fail("too long (more than " + std::to_string(limits_.lines) + " lines)");
        return EOF;
    }
    ++bytes_;
    if (c == '\n') ++lines_;
    return c;
}

bool InputFile::readLine(std::string& line, std::size_t maxBytes) {
    std::size_t taken = 0;
    while (taken < maxBytes) {
        const int c = get();
        if (c == EOF) break;
        line.push_back(static_cast<char>(c));
        ++taken;
        if (c == '\n') break;
    }
    // On a failure the call returns false even if some bytes were already appended to line.
    if (failed()) return false;
    // A last line without a newline: the end is found by the next read.
    if (taken > 0) ended_ = false;
    return taken > 0;
}

std::uint64_t InputFile::skip(std::uint64_t count) {
    std::uint64_t lines = 0;
    if (file_ == nullptr) return lines;
    // getc is used directly, so bytes_ and lines_ stay unchanged and ended_ is not set at EOF.
    for (std::uint64_t done = 0; done < count; ++done) {
        const int c = std::getc(file_.get());
        if (c == EOF) break;
        if (c == '\n') ++lines;
    }
    return lines;
}

bool InputFile::readAll(std::string& text) {
    for (int c = get(); c != EOF; c = get()) text.push_back(static_cast<char>(c));
    // False when the file was never opened (get returns EOF at once), or when a read error or
    // limit stopped the read.
    return isOpen() && !failed();
}

bool InputFile::fail(const std::string& reason) {
    ended_ = true;
    // A later failure keeps the first message.
    if (error_.empty()) error_ = name_ + ": " + reason;
    return false;
}

}  // namespace tavrel
