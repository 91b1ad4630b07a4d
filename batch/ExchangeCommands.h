#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/FileOperations.h"

namespace tavrel {

class ConfiguredSystem;
class Segment;
struct FclFunctionBlock;
struct FclNote;

// The commands that carry controllers out of the tool and into it: FCL and
// fuzzy inference systems out and in, standalone C, control-surface plots.
// Each returns an exit status of BatchRun and reports its errors on err.
// Every file is written whole or not at all (see OutputFile).
class ExchangeCommands {
public:
    using SegmentLookup = std::function<Segment*(const std::string& name)>;

    // The file operations are not owned; tests pass ones that fail.
    ExchangeCommands(std::FILE* err, SegmentLookup lookup, FileOperations& files = systemFileOperations())
        : err_(err), lookup_(std::move(lookup)), files_(files) {}

    int exportFcl(const std::string& segmentName, const std::string& file);
    // The file's only function block, or the one named block.
    int importFcl(const std::string& fclFile, const std::string& segmentFile, const std::string& block = {});
    // Fuzzy inference system files (.fis), out and in.
    int exportFis(const std::string& segmentName, const std::string& file);
    int importFis(const std::string& fisFile, const std::string& segmentFile);
    // Writes SEG.h and SEG.c into the directory, which is made when missing:
    // both files or, when either cannot be written, neither.
    int exportC(const std::string& segmentName, const std::string& directory);
    // spec is SEG.OUT:SEG.IN1,SEG.IN2; draws OUT over IN1 (across) and IN2 (up).
    int surface(const std::string& spec, const std::string& file, int grid);

private:
    template <class Writer>
    int exportRules(const std::string& segmentName, const std::string& file, const char* format);
    // Writes the segment made from a function block read from source, once it loads.
    int writeImported(const FclFunctionBlock& block, const std::string& source, const std::string& segmentFile);
    // The whole FCL or .fis file, or false after saying why not.
    bool readSource(const std::string& file, std::string& text) const;
    // Each note as source:line: text, as an error or a warning.
    void report(const std::string& source, const std::vector<FclNote>& notes, bool warnings) const;
    Segment* segment(const std::string& name);
    // SEG.VAR: the segment and the variable's index in it, or false after an error.
    bool variable(const std::string& reference, Segment*& owner, int16_t& index);
    // Writes text as the file, or reports why not.
    bool writeFile(const std::string& file, const std::string& text);
    void error(const std::string& message) const;
    void warning(const std::string& message) const;

    std::FILE* err_;
    SegmentLookup lookup_;
    FileOperations& files_;
};

}  // namespace tavrel
