/*
 * Keeps one in-memory file whose /proc name readers open. write replaces its contents for each
 * input, and the descriptor closes with the object.
 */
#include "fuzz/FuzzInputFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

namespace tavrel::fuzz {

FuzzInputFile::FuzzInputFile() : descriptor_(memfd_create("tavrel-fuzz-input", MFD_CLOEXEC)) {
    if (descriptor_ < 0) throw std::runtime_error("cannot create the in-memory input file");
    // Readers open this name to reach the same memory file.
    fileName_ = "/proc/self/fd/" + std::to_string(descriptor_);
}

FuzzInputFile::~FuzzInputFile() { close(descriptor_); }

const std::string& FuzzInputFile::write(const uint8_t* data, std::size_t size) {
    // Emptied first so a shorter input leaves no tail of the one before.
    if (ftruncate(descriptor_, 0) != 0) throw std::runtime_error("cannot empty " + fileName_);
    std::size_t written = 0;
    while (written < size) {
        // Writes at explicit offsets and loops over partial writes. A write of 0 bytes or a
        // failure throws.
        const ssize_t count = pwrite(descriptor_, data + written, size - written, static_cast<off_t>(written));
        if (count <= 0) throw std::runtime_error("cannot write " + fileName_);
        written += static_cast<std::size_t>(count);
    }
    return fileName_;
}

}  // namespace tavrel::fuzz
