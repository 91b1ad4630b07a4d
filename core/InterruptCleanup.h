#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include <signal.h>

namespace tavrel {

// What an interrupted program undoes before it ends: the temporary files it
// is writing are removed, and the files it is appending to are cut back to
// the length they had, so no half-written entry stays behind. Nothing else is
// touched. The entries live in a fixed table that a signal handler reads
// without allocating or locking.
//
//     InterruptCleanup::installSignalHandlers();  // first thing in main
//     ...
//     InterruptCleanup::Entry entry;               // beside the open file
//     entry.removeFile(temporaryPath);             // undone on SIGINT/SIGTERM
//     entry.release();                             // once renamed or removed
namespace InterruptCleanup {

// Entries that can be live at once; one beyond that is not undone.
inline constexpr std::size_t CAPACITY = 32;

// One place in the table, given up when the entry is destroyed.
class Entry {
public:
    Entry() = default;
    ~Entry() { release(); }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // On an interrupt, the file at path is removed.
    void removeFile(const std::string& path);
    // On an interrupt, the open file is cut back to length.
    void cutBack(int descriptor, off_t length);
    void release();

private:
    int slot_ = -1;
};

// Holds SIGINT and SIGTERM back in this thread while it lives, so that a file
// is made and entered in the table as one step.
class Deferral {
public:
    Deferral();
    ~Deferral();
    Deferral(const Deferral&) = delete;
    Deferral& operator=(const Deferral&) = delete;

private:
    sigset_t previous_{};
};

// While it lives, an interrupt that ends the program first writes its line
// (what was under way, cut to NOTE_CAPACITY bytes) to standard error. One
// note at a time: a newer one takes the place of the one before.
inline constexpr std::size_t NOTE_CAPACITY = 240;
class Note {
public:
    explicit Note(std::string_view line);
    ~Note();
    Note(const Note&) = delete;
    Note& operator=(const Note&) = delete;

private:
    int buffer_;
};

// Undoes every live entry. Async-signal-safe.
void undoAll();
// Forgets every entry without undoing it (tests start from an empty table).
void clear();
// Entries now live.
std::size_t liveEntries();
// SIGINT and SIGTERM undo every entry and then end the program as the signal
// does by default (exit status 128 + signal). A signal the program was
// started with ignored stays ignored.
void installSignalHandlers();

}  // namespace InterruptCleanup

}  // namespace tavrel
