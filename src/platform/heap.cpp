#include "platform/heap.h"

#include <malloc.h>

void keepFrameMemory() {
    // Without these, glibc gives the top of the heap back after each frame
    // (and maps large blocks anew), and the next frame pays a page fault for
    // every page again: more than half of a busy frame under Mesa's llvmpipe.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}
