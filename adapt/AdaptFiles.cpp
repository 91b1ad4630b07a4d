/*
 * Appends adapt-mode entries to the files the settings name, each through a new OutputFile opened
 * for appending. Every write goes through append. On an open, write or finish error, append marks
 * the run as failed. It posts the file's error only the first time that path fails after beginRun.
 */
#include "adapt/AdaptFiles.h"

#include <cstdio>

#include "core/MessageSink.h"
#include "core/OutputFile.h"
#include "settings/Settings.h"

namespace tavrel {

AdaptFiles::AdaptFiles(const Settings& settings, MessageSink* messages, FileOperations& operations)
    : settings_(settings), messages_(messages), operations_(operations) {}

bool AdaptFiles::appendLog(std::string_view entry) { return append(settings_.adaptLogFile, entry); }

bool AdaptFiles::appendPlotLine(float best, float last, float worst) {
    // The name is taken from the settings at the first line after construction or closeAdaptFiles.
    // Later lines keep it even when the setting changes.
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
    OutputFile file(operations_);
    if (file.open(path, OutputFile::Mode::APPEND) && file.write(text) && file.finish()) return true;
    failed_ = true;
    if (messages_ != nullptr && reported_.insert(path).second) messages_->postMessage(file.error());
    return false;
}

}  // namespace tavrel
