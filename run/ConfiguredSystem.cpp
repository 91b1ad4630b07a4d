/*
 * Loads segment definition files into the segment system and links segment inputs to their
 * sources. One SourceReader reads each file as a run of blocks: a segment keyword loads a segment
 * into the next slot, CONFIGURATION hands the reader to the settings reader, and the first failing
 * block ends the file. After each file every input is relinked by name to a clock quantity, the
 * first output of that name, or no source. Canonical paths of files that added a segment are kept
 * for fileLoaded.
 */
#include "run/ConfiguredSystem.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "core/MessageSink.h"
#include "language/NameText.h"
#include "language/SourceErrorReporter.h"
#include "language/SourceReader.h"
#include "settings/SettingsReader.h"

namespace tavrel {

namespace {

// Indexes into FILE_KEYWORDS in the same order; with a count of 0 the reader counts five names
// plus the empty end entry, so an empty token matches EMPTY.
enum FileKeyword : int16_t { SEGMENT, FEEDBACK, SIM_SEGMENT, EVAL_SEGMENT, CONFIGURATION, EMPTY };
constexpr const char* FILE_KEYWORDS[] = {"SEGMENT",      "FEEDBACK",      "SIM_SEGMENT",
                                         "EVAL_SEGMENT", "CONFIGURATION", ""};
constexpr std::string_view FILE_DELIMITERS = ",;()";
constexpr char FILE_COMMENT = '!';

// The path with its links and dot entries resolved as far as it exists;
// the path as given when that fails.
std::string canonicalPath(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::weakly_canonical(fileName, error);
    // On failure the name as given is kept, so fileLoaded still compares it, only unresolved.
    return error ? fileName : path.string();
}

// Input names fed from the clock, by clock quantity (index 1 to 3).
constexpr std::string_view CLOCK_INPUTS[] = {"", "CLOCK ", "TIME ", "DATE "};

SegmentRole roleOf(int16_t keyword) {
    switch (keyword) {
        case FEEDBACK:
        case SIM_SEGMENT:
            return SegmentRole::EMULATION;
        case EVAL_SEGMENT:
            return SegmentRole::EVALUATION;
        default:
            return SegmentRole::NORMAL;
    }
}

}  // namespace

ConfiguredSystem::ConfiguredSystem(const Clock& clock, MessageSink& messages,
                                   SettingsReader& settingsReader)
    : SegmentSystem(clock), messages_(messages), settingsReader_(settingsReader) {}

ConfiguredSystem::~ConfiguredSystem() = default;

bool ConfiguredSystem::loadSegments(std::span<const std::string> fileNames) {
    for (const std::string& fileName : fileNames) {
        // The first failing file stops the rest; segments of earlier files stay loaded.
        if (!loadFile(fileName)) return false;
    }
    return true;
}

bool ConfiguredSystem::loadFile(const std::string& fileName) {
    messages_.postMessage("Parsing file: " + fileName);
    SourceReader reader(fileName, FILE_KEYWORDS, 0, false, console_);
    reader.Configure(false, FILE_DELIMITERS, FILE_COMMENT, false);
    // A reader at its end before any read has no file or refused it; the detail from fileError
    // follows when there is one.
    if (reader.At_end()) {
        reportWholeFile(fileName, "Error opening file");
        if (!reader.fileError().empty()) reportWholeFile(fileName, reader.fileError());
        return false;
    }
    const int16_t segmentsBefore = segmentCount();
    bool ok = true;
    while (ok && !reader.At_end()) ok = readBlock(reader) != BlockResult::FAILED;
    // A file that added no segment may be loaded again once mended.
    if (segmentCount() > segmentsBefore) loadedFiles_.push_back(canonicalPath(fileName));
    ok = ok && !reader.abandoned();  // after too many errors, also of settings
    // A file that stopped at a limit of what is read is not loaded whole.
    if (!reader.fileError().empty()) {
        reportWholeFile(fileName, reader.fileError());
        ok = false;
    }
    // Linking and the preset maximum run even after a failed block, so segments loaded before it
    // are linked.
    finishFile();
    keepLoadedState(segmentsBefore);
    return ok;
}

bool ConfiguredSystem::fileLoaded(const std::string& fileName) const {
    // Compares canonical paths, so two spellings of the same existing file match.
    return std::find(loadedFiles_.begin(), loadedFiles_.end(), canonicalPath(fileName)) != loadedFiles_.end();
}

// An error of the whole file, not of one of its lines: in the message box
// and, when one listens, to the error listener.
void ConfiguredSystem::reportWholeFile(const std::string& fileName, std::string_view message) {
    SourceErrorReporter(&messages_, loadOptions_.errorListener).fileError(fileName, message);
}

ConfiguredSystem::BlockResult ConfiguredSystem::readBlock(SourceReader& reader) {
    int16_t keyword = -1;
    if (!reader.Get_item(keyword)) {
        // At the end of the file a failed read is no error; the loop in loadFile then stops on
        // At_end.
        if (reader.At_end()) return BlockResult::SKIPPED;
        SourceErrorReporter(&messages_, loadOptions_.errorListener).sourceError(reader, "Invalid key name");
        return BlockResult::FAILED;
    }
    switch (keyword) {
        case SEGMENT:
        case FEEDBACK:
        case SIM_SEGMENT:
        case EVAL_SEGMENT:
            return loadSegmentBlock(keyword, reader) ? BlockResult::LOADED : BlockResult::FAILED;
        case CONFIGURATION:
            // Settings errors are reported by the settings reader and do not fail the file.
            settingsReader_.readSettings(reader);
            return BlockResult::SKIPPED;
        // EMPTY, an empty token such as one between two delimiters, is passed over.
        default:
            return BlockResult::SKIPPED;
    }
}

bool ConfiguredSystem::loadSegmentBlock(int16_t keyword, SourceReader& reader) {
    const int16_t index = segmentCount();
    // Checked before the slot is touched, so a full system loads nothing more.
    if (index >= MAX_SEGMENTS) {
        SourceErrorReporter(&messages_, loadOptions_.errorListener)
            .limitError("segments", MAX_SEGMENTS, &reader);
        return false;
    }
    RunRecord& record = runRecord(index);
    record = RunRecord{};
    // A reused slot forgets which inputs were already warned of.
    unfedWarned_[index].reset();
    record.role = roleOf(keyword);
    if (!loadSegment(index, reader)) {
        // The segment was placed in its slot before loading, so a failed load must release it and
        // clear the record again.
        releaseSegment(index);
        record = RunRecord{};
        return false;
    }
    if (record.role == SegmentRole::EMULATION) {
        emulationSegment_ = segment(index);
        setFeedback(true);
    }
    admitSegment();
    return true;
}

void ConfiguredSystem::setEmulationSegment(int16_t index) {
    Segment* chosen = ownSegment(index);
    if (chosen == nullptr || index >= segmentCount()) return;
    for (int16_t i = 0; i < segmentCount(); ++i) {
        RunRecord& record = runRecord(i);
        if (record.role == SegmentRole::EMULATION) record.role = SegmentRole::NORMAL;
    }
    // Only a NORMAL segment is promoted; an EVALUATION segment keeps its role yet still becomes
    // the emulation segment and turns feedback on.
    if (runRecord(index).role == SegmentRole::NORMAL) runRecord(index).role = SegmentRole::EMULATION;
    emulationSegment_ = chosen;
    setFeedback(true);
}

bool ConfiguredSystem::loadSegment(int16_t index, SourceReader& reader) {
    auto created = std::make_unique<Segment>(index, &messages_);
    Segment& segment = *created;
    setSegment(index, std::move(created));
    return segment.load(reader, loadOptions_);
}

void ConfiguredSystem::finishFile() {
    // With a single segment, inputs are not linked and nothing is warned.
    if (segmentCount() > 1) {
        linkInputs();
        warnOfUnfedInputs();
    }
    for (int16_t i = 0; i < segmentCount(); ++i) {
        // The maximum only grows, also over segments of earlier files.
        maxPresetCount_ = std::max(maxPresetCount_, segment(i)->presetCount());
    }
}

void ConfiguredSystem::linkInputs() {
    for (int16_t i = 0; i < segmentCount(); ++i) {
        Segment& segment = *this->segment(i);
        // All segments are relinked after each file, so an input of an earlier file can be fed by
        // a segment loaded later.
        for (int16_t j = 0; j < segment.inputCount(); ++j) linkInput(segment, j, runRecord(i));
    }
}

// An input linked to another segment's output reads it only while feedback
// is on, which a FEEDBACK or SIM_SEGMENT block turns on. Without one, each
// such input is named once.
void ConfiguredSystem::warnOfUnfedInputs() {
    if (feedback()) return;
    for (int16_t i = 0; i < segmentCount(); ++i) {
        const Segment& segment = *this->segment(i);
        const RunRecord& record = runRecord(i);
        for (int16_t j = 0; j < segment.inputCount(); ++j) {
            const int8_t source = record.source[j];
            // Negative sources and inputs a segment feeds itself are not warned of; unfedWarned_
            // keeps each warning to once per input.
            if (source < 0 || source == i || unfedWarned_[i][j]) continue;
            unfedWarned_[i][j] = true;
            const Segment& feeder = *this->segment(source);
            const std::string_view output =
                feeder.variableNameAt(feeder.outputVariable(record.sourceIndex[j]));
            const std::string_view input = segment.variableNameAt(segment.inputVariable(j));
            messages_.postMessage("Warning: " + qualifiedName(feeder.name(), output) + " does not feed " +
                                  qualifiedName(segment.name(), input) + " (no FEEDBACK segment)");
        }
    }
}

void ConfiguredSystem::linkInput(Segment& segment, int16_t input, RunRecord& record) const {
    const std::string& name = segment.variableNameAt(segment.inputVariable(input));
    // Clock names are tried first, so they win over a segment output of the same name; names
    // compare exactly, trailing blank included.
    for (int16_t quantity = CLOCK; quantity <= DATE; ++quantity) {
        if (name == CLOCK_INPUTS[quantity]) {
            record.source[input] = SOURCE_CLOCK;
            record.sourceIndex[input] = quantity;
            return;
        }
    }
    // The lowest-numbered segment with an output of that name feeds the input, the segment itself
    // included.
    for (int16_t k = 0; k < segmentCount(); ++k) {
        const Segment& feeder = *this->segment(k);
        for (int16_t output = 0; output < feeder.outputCount(); ++output) {
            if (feeder.variableNameAt(feeder.outputVariable(output)) == name) {
                record.source[input] = static_cast<int8_t>(k);
                record.sourceIndex[input] = output;
                return;
            }
        }
    }
    record.source[input] = simulationOnly() ? SOURCE_OWN : SOURCE_NONE;
    record.sourceIndex[input] = -1;
}

}  // namespace tavrel
