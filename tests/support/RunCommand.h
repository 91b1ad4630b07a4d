#pragma once

#include <string>

namespace tavrel::testing {

// What a program run by the shell left: its exit status (-1 when it did not
// exit normally), standard output and standard error.
struct CommandOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the shell command; its standard error is caught through errFile.
CommandOutcome runCommand(const std::string& command, const std::string& errFile);

// The text in single quotes for the shell.
inline std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace tavrel::testing
