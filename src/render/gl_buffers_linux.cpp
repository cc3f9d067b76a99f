#include "render/gl_buffers.h"

// libGL exports the buffer calls; the GL version says whether they work.
bool glBufferCallsPresent() { return true; }
