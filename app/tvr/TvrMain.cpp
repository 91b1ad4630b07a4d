// tvr: the interactive workbench.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <span>
#include <string>

#include "app/AccessCode.h"
#include "app/CommandLine.h"
#include "app/ProgramPaths.h"
#include "app/tvr/WorkbenchProgram.h"
#include "core/InterruptCleanup.h"
#include "core/ProgramEnd.h"
#include "core/ProgramTexts.h"
#include "core/ProgramVersion.h"
#include "core/RandomGenerator.h"

int main(int argc, char** argv) {
    using namespace tavrel;
    // Installed first, so an interrupt at any later point still runs the cleanup.
    InterruptCleanup::installSignalHandlers();
    const std::string firstWord = argc > 0 ? argv[0] : "tvr";
    const std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

    // Answered before the banner and before parsing, so the output is the version line alone.
    if (asksForVersion(arguments)) {
        std::fputs(versionLine("tvr").c_str(), stdout);
        return 0;
    }
    printBanner(stdout);
    const CommandLine commandLine(stdout, accessCodeFromEnvironment());
    const CommandLineOptions options = commandLine.parse(runningProgramFile(firstWord), arguments);
    // Help exits with 0 and a bad option with 2; in both cases nothing is started.
    if (options.usagePrinted()) return options.invalidOption ? 2 : 0;
    // The /SEED value when given, else the current time.
    RandomGenerator random(options.randomSeed(std::time(nullptr)));

    const BackendChoice backend = backendFromEnvironment(std::getenv("TAVREL_BACKEND"));
    if (!backend.error.empty()) {
        std::fprintf(stderr, "tvr: %s\n", backend.error.c_str());
        return 2;
    }
    int status = 0;
    WorkbenchOutcome outcome;
    try {
        status = runWorkbenchProgram(options, backend, {stdout, stderr}, random, outcome);
    } catch (const ProgramEnd& end) {
        // Flushes stdout first, so console lines already written come before the report on stderr.
        std::fflush(stdout);
        end.report(stderr);
        status = end.status();
    }
    // A failed run skips the farewell and returns its own status.
    if (status != 0) return status;
    printFarewell(stdout, random);
    // Set only in headless runs, when a file named at startup failed to load.
    return outcome.namedFileFailed ? 1 : 0;
}
