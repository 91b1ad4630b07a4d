#include "core/FreeMemory.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#else
#include <sys/sysinfo.h>
#endif

#include <cstdio>
#include <fstream>
#include <string>

namespace tavrel {

uint64_t systemFreeMemoryBytes() {
#ifdef __EMSCRIPTEN__
    // In a browser: what the program's memory may still grow by.
    return emscripten_get_heap_max() - emscripten_get_heap_size();
#else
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
#endif
}

}  // namespace tavrel
