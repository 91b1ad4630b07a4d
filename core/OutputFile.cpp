#include "core/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// A fresh name beside target for a file of our own: ".NAME.PID.N.SUFFIX".
std::string ownName(const std::string& target, int attempt, const char* suffix) {
    return directoryPart(target) + "." + filePart(target) + "." + std::to_string(::getpid()) + "." +
           std::to_string(attempt) + suffix;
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

bool OutputFile::inState(State wanted, const char* problem) {
    if (state_ == wanted) return true;
    if (good()) {
        errno = EBADF;
        fail(problem);
    }
    return false;
}

bool OutputFile::open(const std::string& path, Mode mode) {
    abandon();
    name_ = path;
    error_.clear();
    buffer_.clear();
    const bool opened = mode == Mode::APPEND ? openInPlace(path, O_APPEND | O_CREAT) : openReplacing(resolvedPath(path));
    if (opened) state_ = State::OPEN;
    return opened;
}

bool OutputFile::openInPlace(const std::string& path, int flags) {
    target_ = path;
    descriptor_ = operations_.open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, NEW_FILE_MODE);
    ownsDescriptor_ = descriptor_ >= 0;
    if (descriptor_ < 0) return fail("cannot open");
    // A regular file appended to or made here is cut back to the length it
    // had when a write fails, so no torn contents stay behind.
    struct stat status {};
    if ((flags & (O_APPEND | O_TRUNC)) != 0 && ::fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode)) {
        lengthBefore_ = status.st_size;
        interruptEntry_.cutBack(descriptor_, lengthBefore_);
    }
    return true;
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
    for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS; ++attempt) {
        const std::string candidate = ownName(target, attempt, ".tmp");
        const InterruptCleanup::Deferral deferred;  // the file is made and noted as one step
        descriptor_ = operations_.open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NEW_FILE_MODE);
        if (descriptor_ >= 0) {
            interruptEntry_.removeFile(candidate);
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
    state_ = State::OPEN;
}

bool OutputFile::write(std::string_view bytes) {
    if (!good() || !inState(State::OPEN, "not open")) return false;
    buffer_.append(bytes);
    return buffer_.size() < BUFFER_BYTES || writeBuffer();
}

// A failed write gives the file up at once: nothing more can be written,
// and the space its temporary file takes is freed.
bool OutputFile::writeBuffer() {
    const bool written = writeBytes(buffer_.data(), buffer_.size());
    buffer_.clear();
    if (written) return true;
    fail("write error");
    abandon();
    return false;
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
    if (temporary_.empty()) interruptEntry_.release();  // it names the descriptor
    if (!ownsDescriptor_) return true;
    ownsDescriptor_ = false;
    return operations_.close(descriptor) == 0;
}

bool OutputFile::stage() {
    if (!inState(State::OPEN, "not open")) return false;
    writeBuffer();
    if (good() && stream_ != nullptr && std::fflush(stream_) != 0) fail("cannot flush");
    // Data is on the disk before the rename makes it the file.
    if (good() && !temporary_.empty() && operations_.flush(descriptor_) != 0) fail("cannot flush");
    if (!closeDescriptor()) fail("cannot close");
    if (!good()) {
        abandon();
        return false;
    }
    lengthBefore_ = -1;
    state_ = State::STAGED;
    return true;
}

bool OutputFile::commit() {
    if (!inState(State::STAGED, "not written whole")) return false;
    state_ = State::CLOSED;
    if (temporary_.empty()) return true;
    if (operations_.rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail("cannot rename into place");
        operations_.unlink(temporary_.c_str());
    }
    interruptEntry_.release();
    temporary_.clear();
    return good();
}

void OutputFile::abandon() {
    if (descriptor_ >= 0 || stream_ != nullptr) closeDescriptor();
    cutBack();
    if (!temporary_.empty()) operations_.unlink(temporary_.c_str());
    interruptEntry_.release();
    temporary_.clear();
    state_ = State::CLOSED;
}

void OutputFile::cutBack() {
    if (lengthBefore_ >= 0) operations_.truncate(target_.c_str(), lengthBefore_);
    lengthBefore_ = -1;
}

bool OutputFile::keepReplaced(std::string& kept) {
    kept.clear();
    replacedUnkept_ = false;
    if (!inState(State::STAGED, "not written whole")) return false;
    if (temporary_.empty()) return true;  // written in place: nothing to replace
    struct stat status {};
    if (operations_.stat(target_.c_str(), status) != 0) {
        // Only a file known to be missing may be removed again on put-back.
        if (errno == ENOENT) return true;
        return fail("cannot keep the old file until the new ones are all in place");
    }
    for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS; ++attempt) {
        const std::string candidate = ownName(target_, attempt, ".old");
        if (operations_.link(target_.c_str(), candidate.c_str()) == 0) {
            kept = candidate;
            return true;
        }
        if (errno != EEXIST) break;
    }
    if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EXDEV || errno == EMLINK) {
        // A file system without hard links: the files are still committed,
        // but this one cannot be put back.
        replacedUnkept_ = true;
        return true;
    }
    return fail("cannot keep the old file until the new ones are all in place");
}

bool OutputFile::putBack(const std::string& kept) {
    if (replacedUnkept_) {
        errno = 0;
        return fail("the old file could not be kept, so it cannot be put back");
    }
    // Without a kept file the target is the new file this object made.
    const int result = kept.empty() ? operations_.unlink(target_.c_str()) : operations_.rename(kept.c_str(), target_.c_str());
    return result == 0 || fail(kept.empty() ? "cannot remove the new file" : "cannot put the old file back");
}

void OutputFile::dropKept(const std::string& kept) {
    if (!kept.empty()) operations_.unlink(kept.c_str());
}

bool OutputFile::commitTogether(std::span<OutputFile* const> files, std::string& error) {
    std::vector<std::string> kept(files.size());
    std::size_t failed = files.size();
    for (std::size_t k = 0; k < files.size() && failed == files.size(); ++k) {
        if (!files[k]->keepReplaced(kept[k])) failed = k;
    }
    std::vector<bool> renamed(files.size(), false);
    std::size_t committed = 0;
    while (failed == files.size() && committed < files.size()) {
        renamed[committed] = !files[committed]->temporary_.empty();
        if (files[committed]->commit()) {
            ++committed;
        } else {
            failed = committed;
        }
    }
    if (failed == files.size()) {
        for (std::size_t k = 0; k < files.size(); ++k) files[k]->dropKept(kept[k]);
        return true;
    }
    error = files[failed]->error();
    // Newest first, the files already in place go back to what they were.
    std::string mismatched;
    bool putBack = false;
    for (std::size_t j = committed; j-- > 0;) {
        if (!renamed[j]) continue;
        if (files[j]->putBack(kept[j])) {
            putBack = true;
            kept[j].clear();
        } else {
            mismatched += "; " + files[j]->error() + (kept[j].empty() ? "" : " (the old one is " + kept[j] + ")");
            kept[j].clear();  // the one copy of the old contents stays
        }
    }
    if (!mismatched.empty()) {
        error += mismatched + ": the files do not belong together";
    } else if (putBack) {
        error += "; the files written before it were put back as they were";
    }
    for (std::size_t k = 0; k < files.size(); ++k) {
        files[k]->dropKept(kept[k]);
        files[k]->abandon();
    }
    return false;
}

}  // namespace tavrel
