/*
 * Reads memory use from the allocator's counters and the kernel's statm file, formats it as text,
 * and trims the heap on request.
 */
#include "platform/Memory.h"

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace platform {

MemoryUse Memory::now() {
    MemoryUse use;
    const struct mallinfo2 info = mallinfo2();
    // Small blocks come from the arenas, big ones are mapped on their own.
    use.heapInUse = info.uordblks + info.hblkhd;
    use.heapFree = info.fordblks;
    // The first two fields are total and resident size in pages: 1000 resident pages of 4096 bytes
    // make 4096000 bytes. If the read fails, resident stays 0.
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    size_t residentPages = 0;
    if (statm >> pages >> residentPages) use.resident = residentPages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return use;
}

void Memory::returnFree() { malloc_trim(0); }

std::string Memory::describe(const MemoryUse& use) {
    const double mb = 1024.0 * 1024.0;
    char line[128];
    std::snprintf(line, sizeof line, "heap in use %.1f MB, free in the heap %.1f MB, resident %.1f MB",
                  static_cast<double>(use.heapInUse) / mb, static_cast<double>(use.heapFree) / mb,
                  static_cast<double>(use.resident) / mb);
    return line;
}

} // namespace platform
