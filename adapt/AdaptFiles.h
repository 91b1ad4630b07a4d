#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/FileOperations.h"

namespace tavrel {

class MessageSink;
struct Settings;

// The four files adapt mode appends to, named by the settings: the adapt
// log, the plot data, the best-list report and the statistics report. Each
// entry is appended whole or not at all. A file that cannot be written is reported
// ("PATH: reason") once per file and run, and adapt mode goes on without it.
class AdaptFiles {
public:
    // None is owned; messages may be null.
    AdaptFiles(const Settings& settings, MessageSink* messages,
               FileOperations& operations = systemFileOperations());

    // A new run (or a request from a menu): files that failed are reported again.
    void beginRun() {
        reported_.clear();
        failed_ = false;
    }
    // Whether an entry could not be written since the run began.
    bool failedThisRun() const { return failed_; }

    // The entry to the adapt log when it is on.
    bool appendLog(std::string_view entry);
    // best, last and worst as "%6.4f %6.4f %6.4f\n" to the plot data, whose
    // name is fixed at its first line.
    bool appendPlotLine(float best, float last, float worst);
    bool appendReport(std::string_view text);
    bool appendStatistics(std::string_view text);
    // The plot data file takes the name it has at its next line.
    void closeAdaptFiles() { plotDataName_.reset(); }

private:
    bool append(const std::string& path, std::string_view text);

    const Settings& settings_;
    MessageSink* messages_;
    FileOperations& operations_;
    std::optional<std::string> plotDataName_;
    std::set<std::string> reported_;
    bool failed_ = false;
};

}  // namespace tavrel
