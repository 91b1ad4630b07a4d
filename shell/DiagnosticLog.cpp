#include "shell/DiagnosticLog.h"

#include <sys/sysinfo.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace tavrel {

DiagnosticLog::DiagnosticLog(std::string fileName, FreeMemoryBytes freeMemory)
    : fileName_(std::move(fileName)), freeMemory_(std::move(freeMemory)) {}

void DiagnosticLog::setDiagLog(bool on, bool restart) {
    on_ = on;
    restart_ = restart;
}

void DiagnosticLog::diagMessage(std::string_view text, bool newBlock) {
    if (!on_) return;
    std::FILE* file = std::fopen(fileName_.c_str(), newBlock && restart_ ? "w" : "a");
    if (file == nullptr) return;
    if (newBlock) {
        const uint64_t bytes = freeMemory_ ? freeMemory_() : 0;
        std::fprintf(file, "Memory left=%f\n", static_cast<double>(bytes) / 1000.0);
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
}

uint64_t DiagnosticLog::systemFreeMemoryBytes() {
    // MemAvailable counts the caches the kernel would give up; older
    // kernels lack it, and then the plain free memory is the best guess.
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        unsigned long long kilobytes = 0;
        if (std::sscanf(line.c_str(), "MemAvailable: %llu kB", &kilobytes) == 1)
            return kilobytes * 1024;
    }
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    return static_cast<uint64_t>(info.freeram) * info.mem_unit;
}

}  // namespace tavrel
