#include "adapt/AdaptFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/MessageSink.h"
#include "settings/Settings.h"

namespace tavrel {

AdaptFiles::AdaptFiles(const Settings& settings, MessageSink* messages)
    : settings_(settings), messages_(messages) {}

bool AdaptFiles::appendLog(std::string_view entry) { return append(settings_.adaptLogFile, entry); }

bool AdaptFiles::appendPlotLine(float best, float last, float worst) {
    if (!plotDataName_) plotDataName_ = settings_.plotDataFile;
    char line[64];
    std::snprintf(line, sizeof line, "%6.4f %6.4f %6.4f\n", best, last, worst);
    return append(*plotDataName_, line);
}

bool AdaptFiles::appendReport(std::string_view text) { return append(settings_.adaptReportFile, text); }

bool AdaptFiles::appendStatistics(std::string_view text) {
    return append(settings_.statisticReportFile, text);
}

bool AdaptFiles::append(const std::string& path, std::string_view text) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    bool written = file != nullptr;
    int problem = errno;
    if (file != nullptr) {
        written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (!written) problem = errno;
        if (std::fclose(file) != 0 && written) {
            written = false;
            problem = errno;
        }
    }
    if (!written && messages_ != nullptr && reported_.insert(path).second) {
        messages_->postMessage(path + ": cannot write: " + std::strerror(problem));
    }
    return written;
}

}  // namespace tavrel
