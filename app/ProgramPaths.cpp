/*
 * Path helpers for the command line: trimming directory names to end in '/', taking a file's
 * directory, finding the running program, and joining bare names with the program or default
 * directory.
 */
#include "app/ProgramPaths.h"

#include <unistd.h>

#include <array>

namespace tavrel {

void ensureTrailingSeparator(std::string& directory) {
    // Only trailing blanks are dropped: "  data  " becomes "  data/".
    const std::size_t last = directory.find_last_not_of(' ');
    directory.resize(last == std::string::npos ? 0 : last + 1);
    if (!directory.empty() && directory.back() != '/') directory.push_back('/');
}

std::string directoryOfFile(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    if (slash == std::string_view::npos) return {};
    return std::string(fileName.substr(0, slash + 1));
}

std::string runningProgramFile(std::string_view firstWord) {
    std::array<char, 4096> buffer{};
    // readlink writes no terminating zero. A length that fills the buffer may be cut short, so the
    // first command-line word is used instead.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length > 0 && static_cast<std::size_t>(length) < buffer.size())
        return std::string(buffer.data(), static_cast<std::size_t>(length));
    return std::string(firstWord);
}

void ProgramPaths::setProgramDirectory(std::string_view directory) {
    programDirectory_ = directory;
    ensureTrailingSeparator(programDirectory_);
}

void ProgramPaths::setDefaultDirectory(std::string_view directory) {
    defaultDirectory_ = directory;
    ensureTrailingSeparator(defaultDirectory_);
}

std::string ProgramPaths::join(std::string_view name, Base base) const {
    const std::string& directory =
        base == Base::ProgramDirectory ? programDirectory_ : defaultDirectory_;
    // Any '/', relative ones like "sub/a" included, makes the name stand as given.
    if (name.find('/') != std::string_view::npos || directory.empty()) return std::string(name);
    return directory + std::string(name);
}

}  // namespace tavrel
