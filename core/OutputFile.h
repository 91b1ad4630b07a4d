#pragma once

#include <sys/types.h>

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "core/FileOperations.h"
#include "core/InterruptCleanup.h"

namespace tavrel {

// A file the program writes, written so that a failure loses nothing:
// - REPLACE writes a regular file (or a new one) into a temporary file beside
//   it and renames that over it when finished, so the old contents stay whole
//   until the new ones are complete. A symbolic link is followed and stays a
//   link; a link to a file yet to come makes that file in place, and a write
//   that fails leaves it empty. What is not a regular file (a device, a pipe)
//   is written in place.
// - APPEND adds to the end of the file, creating it when it is missing. An
//   append that fails cuts a regular file back to the length it had, so no
//   torn entry stays behind.
// Writes are buffered. Every failure of open, write, flush, close or rename
// is reported (false, with "PATH: reason" in error()); the one path ever
// removed is a temporary file this object created. An interrupt (see
// InterruptCleanup) removes that temporary file and cuts an append back, as
// a failure does.
//
//     OutputFile file;
//     if (!file.open(name, OutputFile::Mode::REPLACE) || !file.write(text) || !file.finish())
//         report(file.error());
//
// A caller that checks the new contents before they count stages them,
// reads temporaryPath(), then commits or abandons.
class OutputFile {
public:
    enum class Mode { REPLACE, APPEND };

    // The operations are not owned; tests pass ones that fail.
    explicit OutputFile(FileOperations& operations = systemFileOperations());
    // A file that was not finished is abandoned.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool open(const std::string& path, Mode mode);
    // Writes to a stream that stays open and is not owned (standard
    // output); finish() then writes out the buffer and flushes the stream.
    void attach(std::FILE* stream, std::string name);

    // False once anything has failed; nothing more is written then.
    bool write(std::string_view bytes);
    // Writes out the buffer, flushes and closes: the contents are whole in
    // the temporary file (or, written in place, in the file itself) but not
    // yet in place. Then commit() or abandon().
    bool stage();
    // Renames the staged temporary file into place.
    bool commit();
    // stage() and commit().
    bool finish() { return stage() && commit(); }
    // Drops what was written: closes, removes the temporary file, leaves the
    // target as it was.
    void abandon();

    // The staged contents before commit(); empty when written in place.
    const std::string& temporaryPath() const { return temporary_; }
    bool good() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Commits staged files that belong together: all of them, or, when one
    // cannot be renamed into place, none (those already renamed are put
    // back). False with the reason in error.
    static bool commitTogether(std::span<OutputFile* const> files, std::string& error);

private:
    static constexpr std::size_t BUFFER_BYTES = 1 << 16;
    enum class State { CLOSED, OPEN, STAGED };

    bool openInPlace(const std::string& path, int flags);
    bool openReplacing(const std::string& target);
    bool openTemporary(const std::string& target, const struct stat* existing);
    bool writeBuffer();
    bool writeBytes(const char* bytes, std::size_t count);
    bool closeDescriptor();
    bool fail(const std::string& what);
    // False, and reported unless something failed before, when the file is
    // not in the state an operation needs.
    bool inState(State wanted, const char* problem);
    void cutBack();
    // For commitTogether: a second name for the file commit() will replace
    // (empty when there is none), and putting it back after the commit.
    bool keepReplaced(std::string& kept);
    bool putBack(const std::string& kept);
    void dropKept(const std::string& kept);

    FileOperations& operations_;
    State state_ = State::CLOSED;
    std::string name_;       // what the user named, for messages
    std::string target_;     // where the contents end up
    std::string temporary_;  // the temporary file, empty when writing in place
    int descriptor_ = -1;
    bool ownsDescriptor_ = false;
    off_t lengthBefore_ = -1;  // a regular file written in place: its length before the write
    bool replacedUnkept_ = false;  // commitTogether replaces a file it could not keep
    std::FILE* stream_ = nullptr;
    InterruptCleanup::Entry interruptEntry_;  // the temporary file or the append, undone on an interrupt
    std::string buffer_;
    std::string error_;
};

}  // namespace tavrel
