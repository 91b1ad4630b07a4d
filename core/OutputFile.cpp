#include "core/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace tavrel {

namespace {

constexpr mode_t NEW_FILE_MODE = 0666;  // less the umask
constexpr int TEMPORARY_NAME_ATTEMPTS = 100;

std::string directoryPart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string filePart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path names once symbolic links are followed; the path itself
// when it does not exist yet.
std::string resolvedPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace

OutputFile::OutputFile(FileOperations& operations) : operations_(operations) {}

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::fail(const std::string& what) {
    const int code = errno;
    if (error_.empty()) error_ = name_ + ": " + what + (code != 0 ? std::string(": ") + std::strerror(code) : "");
    return false;
}

bool OutputFile::open(const std::string& path, Mode mode) {
    abandon();
    name_ = path;
    error_.clear();
    buffer_.clear();
    if (mode == Mode::APPEND) return openInPlace(path, O_APPEND | O_CREAT);
    return openReplacing(resolvedPath(path));
}

bool OutputFile::openInPlace(const std::string& path, int flags) {
    target_ = path;
    descriptor_ = operations_.open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, NEW_FILE_MODE);
    ownsDescriptor_ = descriptor_ >= 0;
    return descriptor_ >= 0 || fail("cannot open");
}

bool OutputFile::openReplacing(const std::string& target) {
    struct stat status {};
    const bool exists = operations_.stat(target.c_str(), status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        if (S_ISDIR(status.st_mode)) {
            errno = EISDIR;
            return fail("cannot open");
        }
        return openInPlace(target, 0);  // a device or a pipe
    }
    struct stat link {};
    if (!exists && ::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        return openInPlace(target, O_CREAT | O_TRUNC);  // a link to a file yet to come: the link stays
    target_ = target;
    return openTemporary(target, exists ? &status : nullptr);
}

bool OutputFile::openTemporary(const std::string& target, const struct stat* existing) {
    const std::string stem = directoryPart(target) + "." + filePart(target) + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS; ++attempt) {
        const std::string candidate = stem + std::to_string(attempt) + ".tmp";
        descriptor_ = operations_.open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NEW_FILE_MODE);
        if (descriptor_ >= 0) {
            temporary_ = candidate;
            ownsDescriptor_ = true;
            // The new contents keep the permissions of the file they replace.
            if (existing != nullptr) ::fchmod(descriptor_, existing->st_mode & 07777);
            return true;
        }
        if (errno != EEXIST) break;
    }
    return fail("cannot create a file in its directory");
}

void OutputFile::attach(std::FILE* stream, std::string name) {
    abandon();
    name_ = std::move(name);
    target_.clear();
    error_.clear();
    buffer_.clear();
    stream_ = stream;
}

bool OutputFile::write(std::string_view bytes) {
    if (!good()) return false;
    if (!isOpen()) {
        errno = EBADF;
        return fail("not open");
    }
    buffer_.append(bytes);
    return buffer_.size() < BUFFER_BYTES || writeBuffer();
}

bool OutputFile::writeBuffer() {
    const bool written = writeBytes(buffer_.data(), buffer_.size());
    buffer_.clear();
    return written || fail("write error");
}

bool OutputFile::writeBytes(const char* bytes, std::size_t count) {
    if (stream_ != nullptr) return std::fwrite(bytes, 1, count, stream_) == count;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t written = operations_.write(descriptor_, bytes + done, count - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool OutputFile::closeDescriptor() {
    stream_ = nullptr;
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (!ownsDescriptor_) return true;
    ownsDescriptor_ = false;
    return operations_.close(descriptor) == 0;
}

bool OutputFile::finish() {
    if (!isOpen()) {
        if (good()) {
            errno = EBADF;
            fail("not open");
        }
        return false;
    }
    if (good()) writeBuffer();
    if (good() && stream_ != nullptr && std::fflush(stream_) != 0) fail("cannot flush");
    // Data is on the disk before the rename makes it the file.
    if (good() && !temporary_.empty() && operations_.flush(descriptor_) != 0) fail("cannot flush");
    if (!closeDescriptor()) fail("cannot close");
    if (!temporary_.empty()) {
        if (good() && operations_.rename(temporary_.c_str(), target_.c_str()) != 0) fail("cannot rename into place");
        if (!good()) operations_.unlink(temporary_.c_str());
        temporary_.clear();
    }
    return good();
}

void OutputFile::abandon() {
    if (isOpen()) closeDescriptor();
    if (!temporary_.empty()) operations_.unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace tavrel
