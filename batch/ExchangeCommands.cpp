#include "batch/ExchangeCommands.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "batch/BatchRun.h"
#include "core/Clock.h"
#include "core/MessageSink.h"
#include "exchange/FclParser.h"
#include "exchange/FclSegmentBuilder.h"
#include "exchange/FclWriter.h"
#include "exchange/ReplacingFile.h"
#include "language/Segment.h"
#include "run/ConfiguredSystem.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"

namespace tavrel {

namespace {

constexpr std::streamsize MAX_FCL_SIZE = 4 * 1024 * 1024;

class CollectedMessages final : public MessageSink {
public:
    void postMessage(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

bool readWholeFile(const std::string& name, std::string& text, std::string& error) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        error = "cannot open " + name;
        return false;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + name;
        return false;
    }
    text = contents.str();
    if (static_cast<std::streamsize>(text.size()) > MAX_FCL_SIZE) {
        error = name + " is too large for an FCL function block";
        return false;
    }
    return true;
}

// Loads a written segment file the way the tool loads any file.
bool segmentFileLoads(const std::string& file, std::vector<std::string>& messages) {
    CollectedMessages sink;
    Settings settings;
    SettingsReader settingsReader(settings, nullptr, &sink, nullptr, nullptr);
    SystemClock clock;
    ConfiguredSystem system(clock, sink, settingsReader);
    system.setConsole(nullptr);
    const bool loaded = system.loadFile(file) && system.segmentCount() == 1;
    messages = sink.lines;
    return loaded;
}

}  // namespace

void ExchangeCommands::error(const std::string& message) const { std::fprintf(err_, "tvrsim: %s\n", message.c_str()); }

void ExchangeCommands::warning(const std::string& message) const {
    std::fprintf(err_, "tvrsim: warning: %s\n", message.c_str());
}

Segment* ExchangeCommands::segment(const std::string& name) {
    Segment* found = lookup_ ? lookup_(name) : nullptr;
    if (found == nullptr) error("unknown segment '" + name + "'");
    return found;
}

int ExchangeCommands::exportFcl(const std::string& segmentName, const std::string& file) {
    Segment* source = segment(segmentName);
    if (source == nullptr) return BatchRun::BAD_USAGE;
    FclWriter writer(*source);
    std::string text;
    if (!writer.write(text)) {
        error("cannot export " + source->name() + " as FCL: " + writer.error());
        return BatchRun::FAILED;
    }
    ReplacingFile out(file);
    std::string problem;
    if (!out.write(text, problem) || !out.commit(problem)) {
        error(problem);
        return BatchRun::FAILED;
    }
    for (const std::string& line : writer.omissions()) warning(source->name() + ": left out of " + file + ": " + line);
    return BatchRun::SUCCESS;
}

int ExchangeCommands::importFcl(const std::string& fclFile, const std::string& segmentFile) {
    std::string text;
    std::string problem;
    if (!readWholeFile(fclFile, text, problem)) {
        error(problem);
        return BatchRun::FAILED;
    }
    FclParser parser;
    FclFunctionBlock block;
    if (!parser.parse(text, block)) {
        error(fclFile + ":" + std::to_string(parser.errorLine()) + ": " + parser.error());
        return BatchRun::FAILED;
    }
    FclSegmentBuilder builder;
    std::string segmentText;
    if (!builder.build(block, fclFile, segmentText)) {
        error(fclFile + ":" + std::to_string(builder.errorLine()) + ": " + builder.error());
        return BatchRun::FAILED;
    }
    ReplacingFile out(segmentFile);
    if (!out.write(segmentText, problem)) {
        error(problem);
        return BatchRun::FAILED;
    }
    std::vector<std::string> messages;
    if (!segmentFileLoads(out.temporaryPath(), messages)) {
        error("the segment made from " + fclFile + " does not load; nothing written:");
        for (const std::string& line : messages) std::fprintf(err_, "%s\n", line.c_str());
        return BatchRun::FAILED;
    }
    if (!out.commit(problem)) {
        error(problem);
        return BatchRun::FAILED;
    }
    return BatchRun::SUCCESS;
}

}  // namespace tavrel
