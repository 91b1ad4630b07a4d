/*
 * Runs a shell command, reading its standard output through a pipe and its standard error back
 * from a file it was redirected into.
 */
#include "tests/support/RunCommand.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace tavrel::testing {

CommandOutcome runCommand(const std::string& command, const std::string& errFile) {
    CommandOutcome outcome;
    // The redirection is added to the command, so errFile is quoted and its contents replace any
    // earlier ones.
    const std::string withErr = command + " 2>" + shellQuoted(errFile);
    std::FILE* pipe = popen(withErr.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, count);
    const int status = pclose(pipe);
    // A run ended by a signal has no exit code and is recorded as -1.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    outcome.err.assign(std::istreambuf_iterator<char>(err), {});
    return outcome;
}

}  // namespace tavrel::testing
