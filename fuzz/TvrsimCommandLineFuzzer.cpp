// The words of a batch tool command line (one per input line) parsed into
// its options; a bad line yields its one-line reason.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/BatchOptions.h"
#include "fuzz/ArgumentWords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::vector<std::string> words = tavrel::fuzz::argumentWords(data, size);
    tavrel::BatchOptions options;
    std::string error;
    if (!tavrel::parseBatchOptions(words, options, error) && error.empty()) {
        throw std::logic_error("a refused command line without a reason");
    }
    return 0;
}
