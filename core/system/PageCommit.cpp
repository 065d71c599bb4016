/*
 * Asks the kernel to make a large block's pages writable ahead of use.
 */
#include "core/system/PageCommit.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace PageCommit
{
void CommitPages (void* start, size_t numBytes)
{
    constexpr size_t worthAsking = 64 * 1024;
    if (start == nullptr || numBytes < worthAsking)
        return;
    const auto pageSize = (uintptr_t) sysconf (_SC_PAGESIZE);
    // Rounding inwards keeps to whole pages: with 4096-byte pages, 5000 to 80000 becomes 8192 to
    // 77824.
    const auto first = ((uintptr_t) start + pageSize - 1) & ~(pageSize - 1);
    const auto last = ((uintptr_t) start + numBytes) & ~(pageSize - 1);
    if (last > first)
        madvise ((void*) first, last - first, MADV_POPULATE_WRITE);
}
}
