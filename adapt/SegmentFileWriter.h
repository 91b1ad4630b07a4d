#pragma once

#include <span>
#include <string>

#include "core/FileOperations.h"

namespace tavrel {

class AdaptSegment;

// Writes a tuned segment as a segment file that loads on its own. The
// segment's block is taken from the source file it was loaded from, with its
// top-level SYMBOL, IF and CYCLE_TIME lines written anew from the segment:
// the set shapes, the rules (disabled ones as comments) and the cycle time.
// An output gain other than 1 is folded into the explicit centers of that
// output's symbols, which gives the same output while the scaled centers
// stay within the variable's range. False with a reason when the block is
// not found or the file cannot be written.
bool writeSegmentFile(const AdaptSegment& segment, std::span<const std::string> sourceFiles,
                      const std::string& fileName, std::string& reason,
                      FileOperations& operations = systemFileOperations());

}  // namespace tavrel
