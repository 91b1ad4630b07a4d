// tvrsim: runs a system of segments headless over simulated time and writes a trace.
#include <cstdio>
#include <string>
#include <vector>

#include "app/ProgramPaths.h"
#include "batch/BatchRun.h"
#include "core/InterruptCleanup.h"
#ifdef TAVREL_WITH_MPI
#include "adapt/mpi/MpiCluster.h"
#endif

int main(int argc, char** argv) {
    tavrel::InterruptCleanup::installSignalHandlers();
    // argc may be 0, so the program name falls back to "tvrsim"; the arguments then start at argv
    // itself, which gives an empty list.
    const std::string firstWord = argc > 0 ? argv[0] : "tvrsim";
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string programDirectory = tavrel::directoryOfFile(tavrel::runningProgramFile(firstWord));
    // Stays empty in a build without MPI; with it, calling it creates an MpiCluster.
    tavrel::ClusterStart startCluster;
#ifdef TAVREL_WITH_MPI
    startCluster = [] { return std::make_unique<tavrel::MpiCluster>(); };
#endif
    // The batch tool gets the real file system and the standard streams, and its return value
    // becomes the exit status.
    return tavrel::runBatchTool(arguments, "tvrsim", programDirectory, stdout, stderr,
                                tavrel::systemFileOperations(), startCluster);
}
