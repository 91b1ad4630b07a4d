#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "ui/backends/Backend.h"

namespace tavrel {

class RandomGenerator;
struct CommandLineOptions;

// The backend named by TAVREL_BACKEND; without it (null), the window when a
// display is available and headless otherwise. An unknown name is an error.
struct BackendChoice {
    std::optional<BackendKind> kind;  // empty: try the window, fall back to headless
    std::string error;
};
BackendChoice backendFromEnvironment(const char* value);

// Where the program writes: the text console (banner, messages, closing
// lines) and the diagnostic stream (why something failed).
struct ProgramStreams {
    std::FILE* console;
    std::FILE* errors;
};

// What a run leaves for the exit status, also when it ends by unwinding.
struct WorkbenchOutcome {
    bool namedFileFailed = false;  // headless: a file named at start-up did not load
};

// Builds the workbench over the chosen backend, starts it and runs its main
// menu until quit. Every random choice (adapt mode) draws from random. The
// exit status: 0 after a run, 1 when no backend or no graphics could start
// (an asked-for window without a display). Ending the program from below
// (no more keys, the window closed) unwinds through here as ProgramEnd.
// Headless, load errors also go to streams.errors as FILE:LINE:COL lines.
int runWorkbenchProgram(const CommandLineOptions& options, const BackendChoice& backend,
                        const ProgramStreams& streams, RandomGenerator& random, WorkbenchOutcome& outcome);

}  // namespace tavrel
