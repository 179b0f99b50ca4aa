/*
 * Tunes how memory is backed and kept, through hints to the kernel and settings of the C library's
 * allocator.
 */
#include "Memory.h"

#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>

namespace Platform {

void PreferLargePages(const void* data, std::size_t bytes)
{
    constexpr std::uintptr_t LargePage = 2 << 20;
    // The start rounds up and the end down to 2 MB, so neighbouring data is left out: 5 MB at
    // 0x300000 give 0x400000 to 0x800000.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + LargePage - 1) & ~(LargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(LargePage - 1);
    if (begin < end)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void KeepFreedMemory()
{
#ifdef __GLIBC__
    constexpr int LargestHeapBlock = 32 << 20;
    constexpr int FreeKept = 256 << 20;
    ::mallopt(M_MMAP_THRESHOLD, LargestHeapBlock);
    ::mallopt(M_TRIM_THRESHOLD, FreeKept);
#endif
}

} // namespace Platform
