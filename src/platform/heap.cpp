#include "platform/heap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

void keepFrameMemory() {
    // Without these, glibc gives the top of the heap back after each frame
    // (and maps large blocks anew), and the next frame pays a page fault for
    // every page again: more than half of a busy frame under Mesa's llvmpipe.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

void adviseLargePages(const void* data, size_t bytes) {
    const uintptr_t page = uintptr_t(2) << 20;
    uintptr_t start = reinterpret_cast<uintptr_t>(data);
    if (bytes < page || start > UINTPTR_MAX - bytes) return;
    uintptr_t first = (start + page - 1) & ~(page - 1);
    uintptr_t last = (start + bytes) & ~(page - 1);
    if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
