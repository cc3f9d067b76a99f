// Heap settings for a process that draws frames with a software GL driver.
// The driver allocates and frees large scratch buffers every frame; keeping
// that memory in the process avoids refaulting it from the kernel each frame.
#pragma once

// Call once, before the GL context exists.
void keepFrameMemory();
