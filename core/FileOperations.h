#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace tavrel {

// The operating-system calls that writing a file goes through. Each returns
// what the POSIX call of that name returns and sets errno alike. The program
// uses systemFileOperations(); tests derive from this to make one call fail.
class FileOperations {
public:
    virtual ~FileOperations() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int descriptor, const void* bytes, std::size_t count);
    // Pushes written data down to the device (fsync).
    virtual int flush(int descriptor);
    virtual int close(int descriptor);
    virtual int rename(const char* from, const char* to);
    // A second name for a file (link).
    virtual int link(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int truncate(const char* path, off_t length);
    virtual int stat(const char* path, struct stat& status);
};

// The real calls. The object holds no state.
FileOperations& systemFileOperations();

}  // namespace tavrel
