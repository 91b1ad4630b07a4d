// One segment block (name first) loaded as the loader reads it, then copied
// as the genetic search copies a segment, and the copy compiled.
#include <cstddef>
#include <cstdint>

#include "fuzz/DiscardingMessageSink.h"
#include "fuzz/FuzzInputFile.h"
#include "language/Segment.h"
#include "language/SourceReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static tavrel::fuzz::FuzzInputFile input;
    static const char* const NO_KEYWORDS[] = {""};

    tavrel::fuzz::DiscardingMessageSink sink;
    tavrel::SourceReader reader(input.write(data, size), tavrel::KeywordList(NO_KEYWORDS), 0, false, nullptr);
    tavrel::Segment segment(0, &sink);
    if (!segment.load(reader)) return 0;

    tavrel::Segment copy(segment, &sink);
    copy.compileRules();
    return 0;
}
