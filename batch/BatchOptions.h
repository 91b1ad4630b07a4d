#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// One -s SEG.VAR=VALUE request: SEG is a segment name or index, VAR a variable name.
struct VariableSetting {
    std::string segment;
    std::string variable;
    double value = 0.0;
};

// --export-fcl SEG FILE, --import-fcl FILE OUT, --export-fis SEG FILE,
// --import-fis FILE OUT, --export-c SEG DIR, --surface SEG.OUT:SEG.IN1,SEG.IN2
// FILE: what to write, and where.
struct ExchangeRequest {
    enum Kind { EXPORT_FCL, IMPORT_FCL, EXPORT_FIS, IMPORT_FIS, EXPORT_C, SURFACE };
    Kind kind = EXPORT_FCL;
    std::string subject;
    std::string target;
};

// Everything the batch tool was asked to do.
struct BatchOptions {
    static constexpr int32_t DEFAULT_GRID = 101;

    static constexpr int32_t DEFAULT_STEPS = 100;
    static constexpr double DEFAULT_INCREMENT = 0.06;

    int32_t steps = DEFAULT_STEPS;
    std::optional<double> increment;  // seconds of simulated time per step
    std::optional<std::string> configFile;
    std::optional<uint32_t> seed;
    std::optional<int16_t> preset;
    std::vector<VariableSetting> settings;
    std::string csvFile = "-";  // "-" is standard output
    std::optional<std::string> plotFile;
    std::optional<ExchangeRequest> exchange;
    int32_t grid = DEFAULT_GRID;  // samples per axis of --surface
    std::string functionBlock;    // --block: which one --import-fcl reads
    std::optional<int32_t> adaptIterations;  // adapt mode instead of a trace
    std::optional<std::string> bestOut;      // the best member as a segment file
    std::optional<int32_t> stallLimit;       // adapt: iterations without a better best
    std::optional<double> timeBudget;        // adapt: seconds of wall time
    std::optional<int16_t> adaptBatch;       // adapt: candidates bred per batch
    std::optional<int16_t> adaptJobs;        // adapt: threads that score them
    bool mpi = false;                        // adapt: processes of mpirun score them
    bool checkOnly = false;
    bool helpRequested = false;
    bool versionRequested = false;
    std::vector<std::string> files;
};

// Reads GNU-style options (-n 5, -n5, --steps 5, --steps=5, "--" ends the
// options). Returns false with a one-line reason in error on a bad command line.
bool parseBatchOptions(std::span<const std::string> arguments, BatchOptions& options,
                       std::string& error);

// The text --help prints.
std::string batchUsage(std::string_view programName);

}  // namespace tavrel
