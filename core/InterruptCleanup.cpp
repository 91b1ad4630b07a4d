/*
 * Keeps a fixed table of undo actions that a SIGINT or SIGTERM handler carries out before the
 * process ends by the same signal; each action removes a file or cuts an open descriptor back to a
 * length. Entries claim slots with compare-and-swap and publish them as LIVE with release stores,
 * so the handler acts only on filled slots. A Note shows one line on standard error at interrupt,
 * using two alternating buffers. A Deferral blocks both signals in the calling thread for a scope.
 */
#include "core/InterruptCleanup.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

namespace tavrel::InterruptCleanup {

namespace {

// FILLING marks a slot that is claimed but not yet published. undo skips such a slot and takeSlot
// does not hand it out again.
enum SlotState : int { FREE, FILLING, LIVE };

struct Slot {
    std::atomic<int> state{FREE};
    int descriptor = -1;  // cut back to length when not -1
    off_t length = 0;
    char path[PATH_MAX] = {};  // removed when not empty
};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the table without locks");

// Holds CAPACITY slots. When all are taken, removeFile and cutBack record nothing.
std::array<Slot, CAPACITY> table;

// Two buffers taken in turn, so that the handler never reads the one being
// filled; -1: no note.
struct NoteText {
    char text[NOTE_CAPACITY + 1] = {};
    std::size_t length = 0;
};
std::array<NoteText, 2> notes;
std::atomic<int> shownNote{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the note without locks");

void writeNote() {
    // Acquire pairs with the release store in Note, so the chosen buffer's text and length are
    // complete.
    const int shown = shownNote.load(std::memory_order_acquire);
    if (shown < 0) return;
    const NoteText& note = notes[static_cast<std::size_t>(shown)];
    static_cast<void>(::write(STDERR_FILENO, note.text, note.length));
}

constexpr int HANDLED_SIGNALS[] = {SIGINT, SIGTERM};

// A free slot marked FILLING; -1 when the table is full.
int takeSlot() {
    for (std::size_t i = 0; i < table.size(); ++i) {
        int expected = FREE;
        // The compare-and-swap keeps two callers from claiming the same slot.
        if (table[i].state.compare_exchange_strong(expected, FILLING)) return static_cast<int>(i);
    }
    return -1;
}

void undo(Slot& slot) {
    if (slot.state.load(std::memory_order_acquire) != LIVE) return;
    if (slot.path[0] != '\0') ::unlink(slot.path);
    if (slot.descriptor >= 0) static_cast<void>(::ftruncate(slot.descriptor, slot.length));
}

extern "C" void onInterrupt(int signal) {
    // Undo runs before the note is written. Restoring the default action and raising the signal
    // again ends the process as that signal normally would.
    undoAll();
    writeNote();
    std::signal(signal, SIG_DFL);
    std::raise(signal);  // delivered, with the default action, once the handler returns
}

}  // namespace

void Entry::removeFile(const std::string& path) {
    // Any earlier slot of this entry is freed first, so an Entry holds at most one action.
    release();
    // A path too long to fit in PATH_MAX with its terminating NUL is not recorded, and the entry
    // keeps no slot.
    if (path.size() >= PATH_MAX) return;
    slot_ = takeSlot();
    if (slot_ < 0) return;
    Slot& slot = table[static_cast<std::size_t>(slot_)];
    slot.descriptor = -1;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.state.store(LIVE, std::memory_order_release);
}

void Entry::cutBack(int descriptor, off_t length) {
    release();
    slot_ = takeSlot();
    if (slot_ < 0) return;
    Slot& slot = table[static_cast<std::size_t>(slot_)];
    slot.path[0] = '\0';
    slot.descriptor = descriptor;
    slot.length = length;
    slot.state.store(LIVE, std::memory_order_release);
}

void Entry::release() {
    if (slot_ < 0) return;
    table[static_cast<std::size_t>(slot_)].state.store(FREE, std::memory_order_release);
    slot_ = -1;
}

Note::Note(std::string_view line) {
    // Fills the buffer that is not shown: buffer 1 when 0 is shown, otherwise buffer 0.
    const int next = shownNote.load(std::memory_order_relaxed) == 0 ? 1 : 0;
    buffer_ = next;
    NoteText& note = notes[static_cast<std::size_t>(next)];
    // The text is cut to NOTE_CAPACITY and a newline is added if missing. The extra byte in the
    // array keeps room for that newline, so a full-length line becomes NOTE_CAPACITY + 1 bytes.
    note.length = std::min(line.size(), NOTE_CAPACITY);
    std::memcpy(note.text, line.data(), note.length);
    if (note.length > 0 && note.text[note.length - 1] != '\n') note.text[note.length++] = '\n';
    shownNote.store(next, std::memory_order_release);
}

Note::~Note() {
    int mine = buffer_;
    // Hides the note only if this buffer is still the one shown. A newer Note stays visible.
    shownNote.compare_exchange_strong(mine, -1, std::memory_order_acq_rel);
}

Deferral::Deferral() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : HANDLED_SIGNALS) sigaddset(&held, signal);
    // The old mask is saved for the destructor. Signals that arrive meanwhile stay pending and are
    // delivered once that mask is restored.
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

Deferral::~Deferral() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void undoAll() {
    for (Slot& slot : table) undo(slot);
}

void clear() {
    // Frees the slots without carrying out their actions.
    for (Slot& slot : table) slot.state.store(FREE, std::memory_order_release);
    shownNote.store(-1, std::memory_order_release);
}

std::size_t liveEntries() {
    std::size_t live = 0;
    for (const Slot& slot : table) live += slot.state.load(std::memory_order_acquire) == LIVE ? 1 : 0;
    return live;
}

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // Both signals stay blocked while the handler runs, so a second one waits instead of
    // re-entering it.
    for (const int signal : HANDLED_SIGNALS) sigaddset(&action.sa_mask, signal);
    for (const int signal : HANDLED_SIGNALS) {
        struct sigaction current {};
        // A signal already ignored when this runs keeps being ignored.
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace tavrel::InterruptCleanup
