#include "core/common/Allocator.h"

#include <cstdlib> // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Allocator {

void keepLargeBlocks()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MB come from the heap, and up to 128 MB of free heap
    // stays mapped. Peak memory is unchanged: freed blocks are only reused.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

} // namespace Allocator
