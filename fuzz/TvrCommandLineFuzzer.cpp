// The words of a workbench command line (one per input line) read as the
// program reads them; the usage text goes nowhere.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/ArgumentWords.h"

namespace {

std::FILE* nullOutput() {
    static const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen("/dev/null", "w"), std::fclose);
    if (!file) throw std::runtime_error("cannot open /dev/null");
    return file.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::vector<std::string> words = tavrel::fuzz::argumentWords(data, size);
    std::vector<const char*> arguments;
    arguments.reserve(words.size());
    for (const std::string& word : words) arguments.push_back(word.c_str());

    const tavrel::CommandLine commandLine(nullOutput(), "kvq");
    const tavrel::CommandLineOptions options = commandLine.parse("/opt/tvr/bin/tvr", arguments);
    if (!options.usagePrinted()) options.randomSeed(0);
    return 0;
}
