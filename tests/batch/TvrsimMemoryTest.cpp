// Peak memory of a long trace written to a file must not grow with the
// number of steps: nothing may be kept per step.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

// Runs tvrsim with the arguments and returns its peak resident size in KB,
// or -1 when it did not end with status 0.
long peakKilobytes(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), TVRSIM_PATH);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // A sanitizer build would keep freed memory in quarantine and grow anyway.
        setenv("ASAN_OPTIONS", "quarantine_size_mb=0:detect_leaks=0", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

TEST(TvrsimMemoryTest, PeakMemoryOfATraceToAFileDoesNotGrowWithTheSteps) {
    testing::TempDirectory directory;
    const std::string trace = (directory.path() / "trace.csv").string();
    const std::string system = TAVREL_EXAMPLES "/heating/heating.sys";
    const long few = peakKilobytes({"-n", "1000", "-o", trace, system});
    const long many = peakKilobytes({"-n", "100000", "-o", trace, system});
    ASSERT_GT(few, 0);
    ASSERT_GT(many, 0);
    std::printf("peak memory: %ld KB after 1,000 steps, %ld KB after 100,000 steps\n", few, many);
    // A leak of 24 bytes a step, or a kept trace row, would exceed this.
    EXPECT_LE(many, few + 2048);
}

}  // namespace
}  // namespace tavrel
