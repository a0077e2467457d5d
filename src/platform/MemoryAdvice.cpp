/*
 * Rounds a block inward to 2 MiB boundaries before advising huge pages, and turns off glibc's fast
 * bins through mallopt.
 */
#include "platform/MemoryAdvice.h"

#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>

namespace natalium {

void AdviseLargeBlock(void* start, std::size_t bytes)
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    // For example, start 0x1F0000 with 0x300000 bytes gives first 0x200000 and end 0x400000.
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (begin + bytes) & ~(kHugePage - 1);
    if (first >= end)
        return;
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
}

void PreferMergedFreeBlocks()
{
    mallopt(M_MXFAST, 0);
}

} // namespace natalium
