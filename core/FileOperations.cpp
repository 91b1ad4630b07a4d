/*
 * Each member forwards straight to the POSIX or C library call for the same job and returns its
 * result unchanged. systemFileOperations hands out one function-local static instance.
 */
#include "core/FileOperations.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace tavrel {

int FileOperations::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

ssize_t FileOperations::write(int descriptor, const void* bytes, std::size_t count) {
    return ::write(descriptor, bytes, count);
}

// Here flush means fsync, which pushes the data to the device, not a stdio buffer flush.
int FileOperations::flush(int descriptor) { return ::fsync(descriptor); }

int FileOperations::close(int descriptor) { return ::close(descriptor); }

// rename goes through std::rename rather than the POSIX call directly.
int FileOperations::rename(const char* from, const char* to) { return std::rename(from, to); }

int FileOperations::link(const char* from, const char* to) { return ::link(from, to); }

int FileOperations::unlink(const char* path) { return ::unlink(path); }

int FileOperations::truncate(const char* path, off_t length) { return ::truncate(path, length); }

int FileOperations::stat(const char* path, struct stat& status) { return ::stat(path, &status); }

FileOperations& systemFileOperations() {
    // Built on first use. C++ makes the initialization of a function-local static thread-safe.
    static FileOperations operations;
    return operations;
}

}  // namespace tavrel
