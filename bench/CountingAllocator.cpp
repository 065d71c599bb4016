/*
 * Stands in for the global operator new and delete and the C allocation functions, tallying the
 * calls of threads that have a window open and handing the work to glibc. Each replacement first
 * reports to noteAllocation or noteRelease, which update the thread's counts and may print a
 * backtrace, and then calls a __libc_ function directly. Windows and counts belong to a thread, so
 * Begin and End must run on the thread being measured. The tracing settings are shared by the
 * whole process without locking, which is why they are set before any window opens.
 */
#include "CountingAllocator.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <malloc.h>
#include <new>
#include <unistd.h>

// glibc's own allocator under its internal names; the replacements below forward to it,
// so memory from either side can be released by the other.
extern "C"
{
    void* __libc_malloc (size_t size);
    void* __libc_calloc (size_t count, size_t size);
    void* __libc_realloc (void* pointer, size_t size);
    void* __libc_memalign (size_t alignment, size_t size);
    void* __libc_valloc (size_t size);
    void* __libc_pvalloc (size_t size);
    void __libc_free (void* pointer);
}

namespace
{
    // Plain zero-initialised thread-locals of the executable: reading them never calls
    // into the allocator, which matters inside malloc itself.
    thread_local bool counting;
    // The window's own consent to tracing, given through Begin; a backtrace needs both this and
    // the process-wide flag.
    thread_local bool windowTraced;
    // Raised while a backtrace is being printed. Allocations made by the printing itself are then
    // neither counted nor traced, which also stops trace from calling itself without end.
    thread_local bool insideTrace;
    // Keeps its values after End until the next Begin on the same thread.
    thread_local AllocationCounter::Counts counts;

    bool tracing = false;
    int traceLimit = 0;
    // Never set back, so the limit covers the whole run: after three traces, another SetTracing
    // with a limit of 3 prints nothing more.
    int tracesPrinted = 0;

    // Goes straight to the file descriptor, since stdio may allocate a buffer. write may accept
    // only part of the text, so the loop carries on from where it stopped and gives up on an
    // error.
    void writeText (const char* text, int length) noexcept
    {
        while (length > 0)
        {
            const auto written = ::write (STDERR_FILENO, text, (size_t) length);
            if (written <= 0)
                return;
            text += written;
            length -= (int) written;
        }
    }

    void trace (const char* what, size_t size) noexcept
    {
        if (! tracing || ! windowTraced || insideTrace || tracesPrinted >= traceLimit)
            return;

        // Raised before anything below can allocate, and lowered only after the last write.
        insideTrace = true;
        ++tracesPrinted;
        // snprintf returns the length it wanted, which writeText trusts, so the header must fit.
        // The longest label has 22 characters, and with the largest numbers the line comes to 93.
        // Check this again when adding a longer label.
        char header[160];
        const int length = std::snprintf (header, sizeof (header), "\n=== audio-thread %s (%zu bytes), backtrace %d:\n",
                                          what, size, tracesPrinted);
        writeText (header, length);
        void* frames[64];
        // The symbols are then written directly to stderr, because backtrace_symbols would return
        // them in memory from malloc.
        const int depth = ::backtrace (frames, 64);
        ::backtrace_symbols_fd (frames, depth, STDERR_FILENO);
        insideTrace = false;
    }

    // The member pointer picks which field goes up, so one function serves new and malloc alike.
    // With a window open, new int[4] adds 1 to newCalls and 16 to bytes. The call is noted before
    // memory is asked for, so a failed one counts too.
    void noteAllocation (int64_t AllocationCounter::Counts::* counter, const char* what, size_t size) noexcept
    {
        if (! counting || insideTrace)
            return;
        ++(counts.*counter);
        counts.bytes += (int64_t) size;
        trace (what, size);
    }

    // Releasing null does nothing and is not counted. The size of the block is not known here, so
    // bytes stays as it is and a trace shows 0 bytes.
    void noteRelease (int64_t AllocationCounter::Counts::* counter, const char* what, void* pointer) noexcept
    {
        if (pointer == nullptr || ! counting || insideTrace)
            return;
        ++(counts.*counter);
        trace (what, 0);
    }

    // Calls __libc_malloc rather than malloc, or each new would be counted a second time as a
    // malloc. It is noted once, however often the loop retries.
    void* allocateForNew (size_t size)
    {
        noteAllocation (&AllocationCounter::Counts::newCalls, "operator new", size);
        for (;;)
        {
            // A request for 0 bytes becomes 1, as new must return a non-null pointer and null here
            // means failure.
            if (void* pointer = __libc_malloc (size != 0 ? size : 1))
                return pointer;
            // The standard's protocol: the handler may free memory, install another handler or
            // throw, and then the allocation is tried again. Without a handler the loop ends in
            // bad_alloc.
            if (auto handler = std::get_new_handler())
                handler();
            else
                throw std::bad_alloc();
        }
    }

    // Same loop with an alignment; blocks from memalign are released by __libc_free like the
    // others.
    void* allocateAlignedForNew (size_t size, std::align_val_t alignment)
    {
        noteAllocation (&AllocationCounter::Counts::newCalls, "operator new (aligned)", size);
        for (;;)
        {
            if (void* pointer = __libc_memalign ((size_t) alignment, size != 0 ? size : 1))
                return pointer;
            if (auto handler = std::get_new_handler())
                handler();
            else
                throw std::bad_alloc();
        }
    }

    // Shared by all the delete forms. The size and alignment some of them receive are dropped,
    // since glibc finds the block from its pointer alone.
    void releaseForDelete (void* pointer) noexcept
    {
        noteRelease (&AllocationCounter::Counts::deleteCalls, "operator delete", pointer);
        __libc_free (pointer);
    }
}

namespace AllocationCounter
{
    // counting is switched on last, once the rest of the window's state is ready. A second Begin
    // before End starts again from zero.
    void Begin (bool traced) noexcept
    {
        counts = {};
        windowTraced = traced;
        counting = true;
    }

    Counts End() noexcept
    {
        // Closed first, so nothing after this line can alter the result.
        counting = false;
        return counts;
    }

    // Opens a window of its own, which wipes the calling thread's counts, so it must not be called
    // inside another window.
    const char* SelfCheck() noexcept
    {
        // The global lookup scope is what a dlopen()ed library binds to.
        using NewFunction = void* (*) (size_t);
        using MallocFunction = void* (*) (size_t);
        // _Znwm is the mangled name of operator new (size_t) on 64-bit Linux. The cast picks that
        // overload out of several. If the lookup finds another address, loaded libraries would
        // allocate past the counters.
        if (::dlsym (RTLD_DEFAULT, "_Znwm") != reinterpret_cast<void*> (static_cast<NewFunction> (&::operator new)))
            return "operator new is not exported from the executable";
        if (::dlsym (RTLD_DEFAULT, "malloc") != reinterpret_cast<void*> (static_cast<MallocFunction> (&::malloc)))
            return "malloc is not exported from the executable";

        Begin();
        auto* object = new int[4];
        // The compiler may drop a new and delete pair whose memory is unused; the empty asm makes
        // the pointer count as used.
        asm volatile ("" : : "r" (object) : "memory");
        delete[] object;
        // strdup allocates inside the C library, through the exported malloc.
        char* text = ::strdup ("counted");
        asm volatile ("" : : "r" (text) : "memory");
        ::free (text);
        const auto seen = End();

        // Tests for at least one call instead of exactly one, so further allocations in the window
        // do no harm.
        if (seen.newCalls < 1 || seen.deleteCalls < 1)
            return "operator new/delete calls were not counted";
        if (seen.mallocCalls < 1 || seen.freeCalls < 1)
            return "malloc/free calls from the C library were not counted";
        return nullptr;
    }

    void SetTracing (bool on, int limit) noexcept
    {
        if (on)
        {
            // Loads the unwinder now rather than inside the first counted call.
            void* frames[4];
            ::backtrace (frames, 4);
        }
        // Set after the warm-up backtrace above.
        tracing = on;
        traceLimit = limit;
    }
}

//==============================================================================
void* operator new (size_t size)                                     { return allocateForNew (size); }
// The array forms go to the helpers directly instead of through the single-object form, with the
// same single count.
void* operator new[] (size_t size)                                   { return allocateForNew (size); }
void* operator new (size_t size, std::align_val_t alignment)         { return allocateAlignedForNew (size, alignment); }
void* operator new[] (size_t size, std::align_val_t alignment)       { return allocateAlignedForNew (size, alignment); }

// The helper reports failure by throwing, and an exception leaving a noexcept function would end
// the program. Everything is caught, including what a new-handler throws, and becomes null.
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    try { return allocateForNew (size); } catch (...) { return nullptr; }
}

void* operator new[] (size_t size, const std::nothrow_t&) noexcept
{
    try { return allocateForNew (size); } catch (...) { return nullptr; }
}

void* operator new (size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try { return allocateAlignedForNew (size, alignment); } catch (...) { return nullptr; }
}

void* operator new[] (size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try { return allocateAlignedForNew (size, alignment); } catch (...) { return nullptr; }
}

// Every form is replaced, so whichever one the compiler or a library picks, the release is counted
// exactly once.
void operator delete (void* pointer) noexcept                                            { releaseForDelete (pointer); }
void operator delete[] (void* pointer) noexcept                                          { releaseForDelete (pointer); }
void operator delete (void* pointer, size_t) noexcept                                    { releaseForDelete (pointer); }
void operator delete[] (void* pointer, size_t) noexcept                                  { releaseForDelete (pointer); }
void operator delete (void* pointer, std::align_val_t) noexcept                          { releaseForDelete (pointer); }
void operator delete[] (void* pointer, std::align_val_t) noexcept                        { releaseForDelete (pointer); }
void operator delete (void* pointer, size_t, std::align_val_t) noexcept                  { releaseForDelete (pointer); }
void operator delete[] (void* pointer, size_t, std::align_val_t) noexcept                { releaseForDelete (pointer); }
void operator delete (void* pointer, const std::nothrow_t&) noexcept                     { releaseForDelete (pointer); }
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept                   { releaseForDelete (pointer); }
void operator delete (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept   { releaseForDelete (pointer); }
void operator delete[] (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { releaseForDelete (pointer); }

//==============================================================================
extern "C"
{
    void* malloc (size_t size) noexcept
    {
        noteAllocation (&AllocationCounter::Counts::mallocCalls, "malloc", size);
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size) noexcept
    {
        // The product serves the tally only; count and size go on separately, so glibc's own
        // overflow check still applies.
        noteAllocation (&AllocationCounter::Counts::mallocCalls, "calloc", count * size);
        return __libc_calloc (count, size);
    }

    // Counted as one allocation of the full new size, with no release for the old block: growing
    // 100 bytes to 150 adds 150 to bytes.
    void* realloc (void* pointer, size_t size) noexcept
    {
        noteAllocation (&AllocationCounter::Counts::mallocCalls, "realloc", size);
        return __libc_realloc (pointer, size);
    }

    void* memalign (size_t alignment, size_t size) noexcept
    {
        noteAllocation (&AllocationCounter::Counts::mallocCalls, "memalign", size);
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size) noexcept
    {
        noteAllocation (&AllocationCounter::Counts::mallocCalls, "aligned_alloc", size);
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        // The alignment must be a power of two and at least the size of a pointer, 8 on 64-bit. 16
        // & 15 is 0 and passes; 24 & 23 is 16 and is refused. A refused call is not counted, and
        // errors come back as the return value with *result untouched.
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        noteAllocation (&AllocationCounter::Counts::mallocCalls, "posix_memalign", size);
        void* pointer = __libc_memalign (alignment, size);
        if (pointer == nullptr)
            return ENOMEM;
        *result = pointer;
        return 0;
    }

    void* valloc (size_t size) noexcept
    {
        noteAllocation (&AllocationCounter::Counts::mallocCalls, "valloc", size);
        return __libc_valloc (size);
    }

    void* pvalloc (size_t size) noexcept
    {
        // Tallies the size asked for, not the whole pages that pvalloc rounds it up to.
        noteAllocation (&AllocationCounter::Counts::mallocCalls, "pvalloc", size);
        return __libc_pvalloc (size);
    }

    void free (void* pointer) noexcept
    {
        noteRelease (&AllocationCounter::Counts::freeCalls, "free", pointer);
        __libc_free (pointer);
    }
}
