#pragma once

#include <span>
#include <string>

#include "core/FileOperations.h"

namespace tavrel {

class AdaptSegment;

// Writes a tuned segment as a segment file that loads on its own. The
// segment's block is taken from the source file it was loaded from, with its
// top-level SYMBOL, IF, GAIN and CYCLE_TIME lines written anew from the
// segment: the set shapes, the output gains other than 1, the rules
// (disabled ones as comments) and the cycle time. Every number is the
// shortest decimal that reads back to what the segment computes with: the
// same float, or for a set adapt mode reshaped, the same codes. False with a
// reason when the block is not found or the file cannot be written.
bool writeSegmentFile(const AdaptSegment& segment, std::span<const std::string> sourceFiles,
                      const std::string& fileName, std::string& reason,
                      FileOperations& operations = systemFileOperations());

}  // namespace tavrel
