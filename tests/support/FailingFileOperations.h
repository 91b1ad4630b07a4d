#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "core/FileOperations.h"

namespace tavrel::testing {

// The real file operations, except that a chosen call fails with a chosen
// error: every call of that kind, or only the nth (counting from 1), so a
// test can fail each call in turn. A failing write first writes half of its
// bytes, as a disk that fills up midway leaves them, except when interrupted
// (EINTR) before writing anything; with error 0 it writes nothing and
// returns 0. A failing close still closes, as the system's does. Every path
// the program asks to remove is recorded, whether or not that fails.
//
//     FailingFileOperations full(Call::WRITE, ENOSPC, 3);  // the third write fails
class FailingFileOperations final : public FileOperations {
public:
    enum class Call { NONE, OPEN, WRITE, FLUSH, CLOSE, RENAME, LINK, UNLINK, STAT };
    static constexpr int EVERY_CALL = 0;

    // From the nth call on, times calls fail.
    explicit FailingFileOperations(Call failing = Call::NONE, int error = ENOSPC, int nth = EVERY_CALL, int times = 1)
        : failing_(failing), error_(error), nth_(nth), times_(times) {}

    int open(const char* path, int flags, mode_t mode) override {
        return fails(Call::OPEN) ? -1 : next_->open(path, flags, mode);
    }
    ssize_t write(int descriptor, const void* bytes, std::size_t count) override {
        if (!fails(Call::WRITE)) return next_->write(descriptor, bytes, count);
        if (error_ == 0) return 0;
        if (count > 1 && error_ != EINTR) next_->write(descriptor, bytes, count / 2);
        errno = error_;
        return -1;
    }
    int flush(int descriptor) override { return fails(Call::FLUSH) ? -1 : next_->flush(descriptor); }
    int close(int descriptor) override {
        const int result = next_->close(descriptor);
        return fails(Call::CLOSE) ? -1 : result;
    }
    int rename(const char* from, const char* to) override {
        return fails(Call::RENAME) ? -1 : next_->rename(from, to);
    }
    int link(const char* from, const char* to) override {
        return fails(Call::LINK) ? -1 : next_->link(from, to);
    }
    int unlink(const char* path) override {
        removed.emplace_back(path);
        return fails(Call::UNLINK) ? -1 : next_->unlink(path);
    }
    int truncate(const char* path, off_t length) override { return next_->truncate(path, length); }
    int stat(const char* path, struct stat& status) override {
        return fails(Call::STAT) ? -1 : next_->stat(path, status);
    }

    // Calls that do not fail go on to next rather than to the system, so
    // that two kinds of call can fail at once.
    void passTo(FileOperations& next) { next_ = &next; }

    // Calls of the failing kind so far, the failed one included.
    int calls() const { return calls_; }
    bool failed() const { return failedCount_ > 0; }

    std::vector<std::string> removed;

private:
    bool fails(Call call) {
        if (call != failing_) return false;
        ++calls_;
        if (nth_ != EVERY_CALL && (calls_ < nth_ || calls_ - nth_ >= times_)) return false;
        ++failedCount_;
        errno = error_;
        return true;
    }

    Call failing_;
    int error_;
    int nth_;
    int times_;
    int calls_ = 0;
    int failedCount_ = 0;
    FileOperations* next_ = &systemFileOperations();
};

}  // namespace tavrel::testing
