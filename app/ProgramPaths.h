#pragma once

#include <string>
#include <string_view>

namespace tavrel {

// Drops trailing blanks and makes a non-empty directory name end in '/'.
// A name of blanks only becomes empty: no directory.
void ensureTrailingSeparator(std::string& directory);

// The directory part of a program file name, up to and including its last
// '/'; empty when the name has none.
std::string directoryOfFile(std::string_view fileName);

// The file the running program was started from: the operating system's
// record of it when there is one, else the first command-line word.
std::string runningProgramFile(std::string_view firstWord);

// The program's directory and the default directory given on the command
// line, and the joining of bare file names with them.
class ProgramPaths {
public:
    void setProgramDirectory(std::string_view directory);
    void setDefaultDirectory(std::string_view directory);
    const std::string& programDirectory() const { return programDirectory_; }
    const std::string& defaultDirectory() const { return defaultDirectory_; }

    enum class Base { DefaultDirectory, ProgramDirectory };
    // A name holding a '/' is taken as it is; a bare name is put behind the
    // chosen directory, or left bare when that directory is not set.
    std::string join(std::string_view name, Base base = Base::DefaultDirectory) const;

private:
    std::string programDirectory_;
    std::string defaultDirectory_;
};

}  // namespace tavrel
