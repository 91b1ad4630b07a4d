// A fuzzy inference system file imported as the batch tool imports it:
// parsed, turned into segment text, and that text loaded as a system file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/FclModel.h"
#include "exchange/FclSegmentBuilder.h"
#include "exchange/FisParser.h"
#include "fuzz/FuzzInputFile.h"
#include "fuzz/QuietSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static tavrel::fuzz::FuzzInputFile segmentFile;

    tavrel::FisParser parser;
    tavrel::FclFunctionBlock block;
    if (!parser.parse(std::string_view(reinterpret_cast<const char*>(data), size), block)) return 0;
    tavrel::FclSegmentBuilder builder;
    std::string segmentText;
    if (!builder.build(block, "fuzz.fis", segmentText)) return 0;

    tavrel::fuzz::QuietSystem loaded;
    const auto* bytes = reinterpret_cast<const uint8_t*>(segmentText.data());
    loaded.system.loadFile(segmentFile.write(bytes, segmentText.size()));
    return 0;
}
