#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "language/Segment.h"
#include "run/SegmentSystem.h"

namespace tavrel {

class MessageSink;
class SettingsReader;
class SourceReader;

// A system loaded from files. Every file is a sequence of blocks: SEGMENT,
// FEEDBACK or SIM_SEGMENT (a plant, which turns feedback on), EVAL_SEGMENT
// (each followed by a segment block) and CONFIGURATION (settings up to
// END_CONFIGURATION). After each file the inputs of all segments are linked
// by name to the clock or to the first output of that name; an input linked
// to another segment's output is fed only while feedback is on.
class ConfiguredSystem : public SegmentSystem {
public:
    // Messages go to the sink; CONFIGURATION blocks to the settings reader.
    // Neither is owned.
    ConfiguredSystem(const Clock& clock, MessageSink& messages, SettingsReader& settingsReader);
    ~ConfiguredSystem() override;

    // Loads the files in order, stopping at the first that fails.
    virtual bool loadSegments(std::span<const std::string> fileNames);
    // False when the file cannot be opened or a block in it fails; the
    // segments loaded before the failure stay in the system.
    bool loadFile(const std::string& fileName);
    // Whether a file of the same path (made canonical) added segments in an
    // earlier load, whole or in part.
    bool fileLoaded(const std::string& fileName) const;
    // The canonical paths of the files that added segments, in order.
    const std::vector<std::string>& loadedFiles() const { return loadedFiles_; }
    // Links every input of every segment by its name.
    void linkInputs();

    // The segment of the last FEEDBACK or SIM_SEGMENT block, or null.
    Segment* emulationSegment() const { return emulationSegment_; }
    // The segment at index becomes the emulation segment (feedback on); an
    // index without a segment is ignored.
    void setEmulationSegment(int16_t index);
    // The largest preset count of the last segment of each file loaded.
    int16_t maxPresetCount() const { return maxPresetCount_; }

    // Options handed to every segment load (data-table hiding, error listener).
    SegmentLoadOptions& loadOptions() { return loadOptions_; }
    // Where readers print their own reports; null for nowhere.
    void setConsole(std::FILE* console) { console_ = console; }

protected:
    // Creates the segment for slot index, stores it there and loads it from
    // the reader. Derived systems create their own kind of segment.
    virtual bool loadSegment(int16_t index, SourceReader& reader);

    MessageSink& messages() const { return messages_; }

private:
    enum class BlockResult { LOADED, SKIPPED, FAILED };
    BlockResult readBlock(SourceReader& reader);
    bool loadSegmentBlock(int16_t keyword, SourceReader& reader);
    void finishFile();
    void reportWholeFile(const std::string& fileName, std::string_view message);
    void warnOfUnfedInputs();
    void linkInput(Segment& segment, int16_t input, RunRecord& record) const;

    MessageSink& messages_;
    SettingsReader& settingsReader_;
    SegmentLoadOptions loadOptions_;
    std::FILE* console_ = stdout;
    Segment* emulationSegment_ = nullptr;
    int16_t maxPresetCount_ = 0;
    std::vector<std::string> loadedFiles_;
    // Inputs already named as not fed, by segment.
    std::array<std::bitset<MAX_VARIABLES>, MAX_SEGMENTS> unfedWarned_{};
};

}  // namespace tavrel
