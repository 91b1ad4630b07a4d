#pragma once

#include <cerrno>

#include "core/FileOperations.h"

namespace tavrel::testing {

// The real file operations, except that one chosen call fails with a chosen
// error. A failing close still closes, as the system's does.
class FailingFileOperations final : public FileOperations {
public:
    enum class Call { NONE, OPEN, WRITE, FLUSH, CLOSE, RENAME };

    explicit FailingFileOperations(Call failing = Call::NONE, int error = ENOSPC) : failing_(failing), error_(error) {}

    int open(const char* path, int flags, mode_t mode) override {
        return fails(Call::OPEN) ? -1 : FileOperations::open(path, flags, mode);
    }
    ssize_t write(int descriptor, const void* bytes, std::size_t count) override {
        return fails(Call::WRITE) ? -1 : FileOperations::write(descriptor, bytes, count);
    }
    int flush(int descriptor) override { return fails(Call::FLUSH) ? -1 : FileOperations::flush(descriptor); }
    int close(int descriptor) override {
        const int result = FileOperations::close(descriptor);
        return fails(Call::CLOSE) ? -1 : result;
    }
    int rename(const char* from, const char* to) override {
        return fails(Call::RENAME) ? -1 : FileOperations::rename(from, to);
    }

private:
    bool fails(Call call) const {
        if (call != failing_) return false;
        errno = error_;
        return true;
    }

    Call failing_;
    int error_;
};

}  // namespace tavrel::testing
