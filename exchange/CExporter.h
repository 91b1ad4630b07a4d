#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel {

class Segment;
class CStatementWriter;

// Writes a loaded segment as dependency-free C99: a header with the state
// struct and the calls, and a source that runs one cycle with the engine's
// 16-bit arithmetic (memberships, rules, inference with gains, relative
// THEN), the procedural sections, presets and ENABLE translated to C.
class CExporter {
public:
    explicit CExporter(const Segment& segment);

    // False (see error()) when the segment cannot be written as C.
    bool write(std::string& header, std::string& source);
    const std::string& error() const { return error_; }

private:
    bool checkNames();
    void assignSlots();
    std::string headerText() const;
    bool sourceText(std::string& out);
    void tablesText(std::string& out) const;
    bool sectionsText(CStatementWriter& writer, std::string& out);
    void inferenceText(std::string& out) const;
    std::string cycleText() const;
    std::string slotName(int slot) const;
    int setIndex(const void* set) const;

    const Segment& segment_;
    std::string prefix_;
    std::vector<std::string> slotNames_;  // per slot: variable name, "_OUT" for an INOUT's output side
    std::vector<int> readSlot_;          // per variable
    std::vector<int> writeSlot_;         // per variable
    std::vector<int> outputSlot_;        // per output
    int ruleCount_ = 0;
    std::string error_;
};

}  // namespace tavrel
