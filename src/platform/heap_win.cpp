#include "platform/heap.h"

// Windows' heap keeps freed blocks for reuse and has no large-page advice
// for ordinary memory: nothing to set.
void keepFrameMemory() {}

void adviseLargePages(const void*, size_t) {}
