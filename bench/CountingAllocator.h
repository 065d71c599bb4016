// Counts the heap calls of one thread while a window is open. The benchmark executable
// replaces the global operator new/delete and the C allocation functions; it is linked
// with its symbols exported, so the module library and the system libraries it loads at
// run time call these replacements too.
#pragma once

#include <cstdint>

namespace AllocationCounter
{
    struct Counts
    {
        int64_t newCalls;      // operator new, every form
        int64_t deleteCalls;   // operator delete of a non-null pointer, every form
        int64_t mallocCalls;   // malloc, calloc, realloc and the aligned forms, called directly
        int64_t freeCalls;     // free of a non-null pointer, called directly
        int64_t bytes;         // requested by the counted allocations

        int64_t Allocations() const noexcept { return newCalls + mallocCalls; }
        int64_t Releases() const noexcept    { return deleteCalls + freeCalls; }
        bool Any() const noexcept             { return Allocations() + Releases() > 0; }
    };

    // Opens the window on the calling thread; counting starts at zero. Only a traced
    // window prints backtraces, and only while tracing is on.
    void Begin (bool traced = false) noexcept;
    // Closes the window and returns what the calling thread did inside it.
    Counts End() noexcept;

    // Checks that libraries loaded at run time bind to these replacements and that a
    // window sees operator new, malloc and their releases; null when all is well, else
    // what is wrong.
    const char* SelfCheck() noexcept;

    // While on, every counted call also prints a backtrace to stderr, at most limit of
    // them in the whole run. The first backtrace loads the unwinder, which allocates;
    // call this before any window opens.
    void SetTracing (bool on, int limit) noexcept;
}
