#pragma once

#include <cstdint>

#include "language/SegmentScanner.h"

namespace tavrel {

// Reads the procedural blocks of a segment block after their keyword:
//   sections := INITIALIZATION statements
//               { RESET | PRE_PROCESSING | BEGIN | POST_PROCESSING statements } END
//   preset   := PRESET statements END
//   enable   := ENABLE = expression ;
// Each block has its own success flag, folded into the segment's. After an
// error inside sections or a preset the rest of the block is skipped, up to
// its END or a word that can only start a top-level item (left pending).
class SectionParser : private SegmentItemParser {
public:
    explicit SectionParser(SegmentScanner& scanner);

    // From the section keyword first; keep is false for a block read only to skip it.
    void parseSections(int16_t first, bool keep);
    void parsePreset();
    void parseEnable();

private:
    template <class Body>
    void proceduralBlock(Body body, bool resyncOnError);
    void resync();
    void blockEndError(int16_t keyword);
};

}  // namespace tavrel
