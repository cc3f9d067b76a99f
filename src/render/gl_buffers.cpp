#include "render/gl_buffers.h"

#include <GL/gl.h>

#include <cstdio>

namespace {

bool allowed = true;
int decided = -1;  // -1: not asked yet in this context

// "1.4 Mesa 22.3.6", "4.6.0 NVIDIA ...": major and minor at the start.
bool versionHasBuffers(const char* version) {
    int major = 0, minor = 0;
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    return major > 1 || (major == 1 && minor >= 5);
}

}  // namespace

bool bufferObjectsUsed() {
    if (decided < 0)
        decided = versionHasBuffers(reinterpret_cast<const char*>(glGetString(GL_VERSION))) && glBufferCallsPresent();
    return allowed && decided == 1;
}

void allowBufferObjects(bool on) { allowed = on; }
