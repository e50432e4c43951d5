#include "window_memory.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace gallopex::ui {

namespace {

// Blocks up to this size come from the heap: every window's image does, a printed page's
// (tens of megabytes) does not.
constexpr int HEAP_BLOCKS_UP_TO = 8 << 20;
// Freed memory at the top of the heap is kept up to this size before it is given back.
constexpr int FREED_MEMORY_KEPT = 16 << 20;
// Writing once in every 4 KiB, the smallest page, takes every page.
constexpr std::size_t PAGE_STEP = 4096;

} // namespace

void take_window_memory_early(std::size_t bytes) {
#if defined(__GLIBC__)
    // By default glibc maps each block over 128 KiB on its own and unmaps it when freed, and
    // gives the top of the heap back as soon as 128 KiB of it is free: every window image
    // (1 to 3 MiB) would take its pages from the system again.
    mallopt(M_MMAP_THRESHOLD, HEAP_BLOCKS_UP_TO);
    mallopt(M_TRIM_THRESHOLD, FREED_MEMORY_KEPT);
#endif
    // Written a byte a page rather than cleared: a compiler may turn malloc and a clearing
    // memset into calloc, which takes no page at all.
    auto* block = static_cast<volatile unsigned char*>(std::malloc(bytes));
    if (!block)
        return;
    for (std::size_t at = 0; at < bytes; at += PAGE_STEP)
        block[at] = 1;
    std::free(const_cast<unsigned char*>(block));
}

} // namespace gallopex::ui
