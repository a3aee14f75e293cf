#pragma once
#include <cstddef>
#include <string>

namespace platform {

/// What the program holds in memory, for the log and the soak: the allocator's own count of
/// what is in use and what it keeps free, and the resident size the system sees.
struct MemoryUse {
    size_t heapInUse = 0;   // bytes handed out by malloc and not freed
    size_t heapFree = 0;    // bytes the allocator holds free (in its arenas, not returned)
    size_t resident = 0;    // bytes of the process in memory
};

class Memory {
public:
    static MemoryUse now();
    /// Gives the free pages the allocator holds back to the system (a scene change calls it,
    /// once the old scene is gone and the new one built, when the most has just been freed).
    static void returnFree();
    /// "heap in use X MB, free in the heap Y MB, resident Z MB".
    static std::string describe(const MemoryUse& use);
};

} // namespace platform
