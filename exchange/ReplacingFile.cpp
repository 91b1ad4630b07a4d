/*
 * Writes a file whole or not at all. open makes a fresh temporary file beside the target; write or
 * reserve fill or create it; commit renames it over the target. temporaryPath_ names the one
 * uncommitted temporary, and the destructor removes it, so call open-based steps before commit.
 */
#include "exchange/ReplacingFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tavrel {

namespace {

// The permissions a newly created file gets (mkstemp makes it private).
mode_t newFileMode() {
    // umask can only be read by setting it, so it is set and put back at once. With a mask of 022
    // the mode is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path)) {}

ReplacingFile::~ReplacingFile() {
    // Only an uncommitted temporary is left to remove, because commit clears the path.
    if (!temporaryPath_.empty()) std::remove(temporaryPath_.c_str());
}

bool ReplacingFile::reserve(std::string& error) {
    std::FILE* file = open(error);
    if (file == nullptr) return false;
    if (std::fclose(file) != 0) {
        error = "cannot write " + path_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::FILE* ReplacingFile::open(std::string& error) {
    // Opening again drops the previous temporary, so at most one exists per object.
    if (!temporaryPath_.empty()) std::remove(temporaryPath_.c_str());
    temporaryPath_.clear();
    // mkstemp needs a writable, NUL-terminated buffer. sizeof suffix counts the suffix's NUL, so
    // the inserted copy carries it.
    std::vector<char> name(path_.begin(), path_.end());
    const char suffix[] = ".tmpXXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) {
        error = "cannot write " + path_ + ": " + std::strerror(errno);
        return nullptr;
    }
    temporaryPath_ = name.data();
    // mkstemp creates the file readable only by its owner. This gives it the mode a newly created
    // file would get, so the renamed target is not left private.
    fchmod(descriptor, newFileMode());
    std::FILE* file = fdopen(descriptor, "w");
    // On failure the path stays recorded, so the destructor still removes the empty file.
    if (file == nullptr) {
        error = "cannot write " + path_ + ": " + std::strerror(errno);
        close(descriptor);
    }
    return file;
}

bool ReplacingFile::write(const std::string& contents, std::string& error) {
    std::FILE* file = open(error);
    if (file == nullptr) return false;
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    // Saved before fclose, which may change errno, so a short write reports its own cause.
    const int savedErrno = errno;
    // fclose runs even after a short write, so the stream is always released.
    if (std::fclose(file) != 0 || !written) {
        error = "writing " + path_ + " failed: " + std::strerror(written ? errno : savedErrno);
        return false;
    }
    return true;
}

bool ReplacingFile::commit(std::string& error) {
    if (temporaryPath_.empty()) {
        error = "nothing written for " + path_;
        return false;
    }
    // The temporary sits in the target's directory, so the rename replaces the target in one step.
    if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        error = "cannot write " + path_ + ": " + std::strerror(errno);
        return false;
    }
    // Cleared so the destructor leaves the renamed file alone. A second commit then reports that
    // nothing was written.
    temporaryPath_.clear();
    return true;
}

}  // namespace tavrel
