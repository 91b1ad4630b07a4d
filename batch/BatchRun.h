#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "batch/BatchOptions.h"

namespace tavrel {

class ConfiguredSystem;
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
    // looked for after the current directory.
    BatchRun(const BatchOptions& options, std::string programDirectory, std::FILE* out,
             std::FILE* err);
    int execute();

private:
    bool loadSettings(SettingsReader& reader);
    int prepare(ConfiguredSystem& system);
    bool applySetting(ConfiguredSystem& system, const VariableSetting& setting);
    Segment* findSegment(const ConfiguredSystem& system, const std::string& name) const;
    int runSteps(ConfiguredSystem& system);
    int runExchange(ConfiguredSystem& system, const ExchangeRequest& request);
    std::string plotTitle(double increment) const;
    void error(const std::string& message) const;

    const BatchOptions& options_;
    std::string programDirectory_;
    std::FILE* out_;
    std::FILE* err_;
};

// Parses the arguments (without the program name) and runs; returns the exit status.
int runBatchTool(std::span<const std::string> arguments, std::string_view programName,
                 const std::string& programDirectory, std::FILE* out, std::FILE* err);

}  // namespace tavrel
