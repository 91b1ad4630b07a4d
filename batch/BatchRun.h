#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "adapt/ScoringCluster.h"
#include "batch/BatchOptions.h"
#include "core/FileOperations.h"

namespace tavrel {

class ConfiguredSystem;
class OutputFile;
class Segment;
class SettingsReader;
struct Settings;

// One run of the batch tool: settings, loading, presets and --set values,
// the steps with their trace, and the plot. Errors go to err, the trace (when
// written to "-") and --help to out.
class BatchRun {
public:
    // Exit statuses.
    static constexpr int SUCCESS = 0;
    static constexpr int FAILED = 1;     // a file did not load, an output could not be written
    static constexpr int BAD_USAGE = 2;  // bad options, unknown names in them

    // programDirectory (with its trailing '/', or empty) is where tvr.cfg is
    // looked for after the current directory. The trace and the plot are
    // written through the file operations, which are not owned.
    // A cluster (not owned, may be null) scores the candidates of --adapt
    // in processes of its own.
    BatchRun(const BatchOptions& options, std::string programDirectory, std::FILE* out, std::FILE* err,
             FileOperations& files = systemFileOperations(), ScoringCluster* cluster = nullptr);
    int execute();

private:
    bool loadSettings(SettingsReader& reader);
    int prepare(ConfiguredSystem& system);
    bool applySetting(ConfiguredSystem& system, const VariableSetting& setting);
    void warnIfFed(const ConfiguredSystem& system, const Segment& segment, int16_t variable,
                   const VariableSetting& setting) const;
    Segment* findSegment(const ConfiguredSystem& system, const std::string& name) const;
    bool openTrace(OutputFile& csv) const;
    int runSteps(ConfiguredSystem& system);
    int runExchange(ConfiguredSystem& system, const ExchangeRequest& request);
    std::string plotTitle(double increment) const;
    void error(const std::string& message) const;

    const BatchOptions& options_;
    std::string programDirectory_;
    std::FILE* out_;
    std::FILE* err_;
    FileOperations& files_;
    ScoringCluster* cluster_;
};

// Parses the arguments (without the program name) and runs; returns the exit
// status. With --mpi the cluster is started: a process that does not lead
// only scores candidates. A program without a cluster refuses --mpi.
int runBatchTool(std::span<const std::string> arguments, std::string_view programName,
                 const std::string& programDirectory, std::FILE* out, std::FILE* err,
                 FileOperations& files = systemFileOperations(), const ClusterStart& startCluster = {});

}  // namespace tavrel
