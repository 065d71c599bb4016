// Fresh memory is committed a page at a time, at the first write to each page, and on a
// virtual machine each of those page faults is costly: megabytes of a resource file or of
// a decoded picture took longer to fault in than to fill. Asking for a large block's pages
// in one call commits them without the faults.
#pragma once

#include <cstddef>

namespace PageCommit
{
    // Commits the whole pages inside the block when it is large enough to be worth a call.
    // Kernels before 5.14 refuse; the pages then come at the first write, as before.
    void CommitPages (void* start, size_t numBytes);
}
