// Heap settings and large-page advice for the game's big allocations.
// The software GL driver allocates and frees large scratch buffers every
// frame, and a big model fills arrays of many megabytes; both pay a page
// fault per 4 KB page unless the memory is kept or backed by large pages.
#pragma once
#include <cstddef>

// Call once, before the GL context exists.
void keepFrameMemory();

// Asks the kernel to back the whole 2 MB pages inside the block with large
// pages, so filling it faults once per 2 MB. Only advice: blocks smaller
// than a large page, and kernels that decline, are left as they are.
void adviseLargePages(const void* data, size_t bytes);

// container.assign(n, value), on storage advised for large pages before it
// is first touched.
template <class Container, class Value>
void assignOnLargePages(Container& container, size_t n, const Value& value) {
    container.clear();
    container.reserve(n);
    adviseLargePages(container.data(), n * sizeof(value));
    container.assign(n, value);
}
