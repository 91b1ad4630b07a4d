#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace tavrel {

class ConfiguredSystem;
class Segment;

// The commands that carry controllers out of the tool and into it: FCL out
// and in, standalone C, control-surface plots. Each returns an exit status
// of BatchRun and reports its errors on err. No command leaves a partial
// file behind.
class ExchangeCommands {
public:
    using SegmentLookup = std::function<Segment*(const std::string& name)>;

    ExchangeCommands(std::FILE* err, SegmentLookup lookup) : err_(err), lookup_(std::move(lookup)) {}

    int exportFcl(const std::string& segmentName, const std::string& file);
    int importFcl(const std::string& fclFile, const std::string& segmentFile);
    // Writes SEG.h and SEG.c into the directory, which is made when missing.
    int exportC(const std::string& segmentName, const std::string& directory);
    // spec is SEG.OUT:SEG.IN1,SEG.IN2; draws OUT over IN1 (across) and IN2 (up).
    int surface(const std::string& spec, const std::string& file, int grid);

private:
    Segment* segment(const std::string& name);
    // SEG.VAR: the segment and the variable's index in it, or false after an error.
    bool variable(const std::string& reference, Segment*& owner, int16_t& index);
    void error(const std::string& message) const;
    void warning(const std::string& message) const;

    std::FILE* err_;
    SegmentLookup lookup_;
};

}  // namespace tavrel
