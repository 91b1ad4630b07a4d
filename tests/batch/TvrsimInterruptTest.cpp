// tvrsim stopped by a signal while it writes its trace.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

extern char** environ;

namespace tavrel {
namespace {

namespace fs = std::filesystem;

// Starts tvrsim on a run that does not end by itself, writing trace.csv.
pid_t startEndlessRun(const fs::path& trace) {
    const std::string program = TVRSIM_PATH;
    const std::string output = trace.string();
    const std::string system = TAVREL_EXAMPLES "/heating/heating.sys";
    std::vector<std::string> words = {program, "-n", "2000000000", "-o", output, system};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return child;
}

// Whether the file came to exist while the child ran (it ends only by a signal).
bool appears(const fs::path& file, pid_t child) {
    for (;;) {
        if (fs::exists(file)) return true;
        if (waitpid(child, nullptr, WNOHANG) != 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The status a shell reports for the child: 128 + the signal that ended it.
int shellStatus(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TvrsimInterruptTest, ASignalRemovesTheStagedTraceKeepsTheOldOneAndEndsWithItsStatus) {
    struct Case {
        int signal;
        int status;
    };
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}}) {
        SCOPED_TRACE(c.signal);
        testing::TempDirectory directory;
        const fs::path trace = directory.writeFile("trace.csv", "time,A\n0.05,1\n");
        const pid_t child = startEndlessRun(trace);
        ASSERT_GT(child, 0);
        const fs::path temporary = directory.path() / (".trace.csv." + std::to_string(child) + ".0.tmp");
        const bool staged = appears(temporary, child);
        kill(child, c.signal);
        const int status = shellStatus(child);
        ASSERT_TRUE(staged) << "tvrsim ended before it staged the trace";
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(directory.fileNames(), std::vector<std::string>{"trace.csv"});
        EXPECT_EQ(testing::fileText(trace), "time,A\n0.05,1\n");
    }
}

}  // namespace
}  // namespace tavrel
