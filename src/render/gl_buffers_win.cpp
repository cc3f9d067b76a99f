// Windows' opengl32 exports only OpenGL 1.1: the buffer object calls of 1.5
// come from the driver through wglGetProcAddress, all four looked up together.
// Where one is missing (Windows' own OpenGL, an old driver) the shapes draw
// from memory (gl_buffers.h) and none of these is ever called.
#include "render/gl_buffers.h"

#include <windows.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

namespace {

PFNGLGENBUFFERSPROC genBuffers = nullptr;
PFNGLBINDBUFFERPROC bindBuffer = nullptr;
PFNGLBUFFERDATAPROC bufferData = nullptr;
PFNGLDELETEBUFFERSPROC deleteBuffers = nullptr;

// Some drivers answer 1, 2, 3 or -1 instead of null for a function they lack.
template <typename Function>
bool lookUp(Function& function, const char* name) {
    const PROC found = wglGetProcAddress(name);
    const std::intptr_t value = reinterpret_cast<std::intptr_t>(found);
    if (value >= -1 && value <= 3) return false;
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(found));
    return true;
}

}  // namespace

bool glBufferCallsPresent() {
    return lookUp(genBuffers, "glGenBuffers") && lookUp(bindBuffer, "glBindBuffer") &&
           lookUp(bufferData, "glBufferData") && lookUp(deleteBuffers, "glDeleteBuffers");
}

extern "C" {

void APIENTRY glGenBuffers(GLsizei n, GLuint* buffers) { genBuffers(n, buffers); }

void APIENTRY glBindBuffer(GLenum target, GLuint buffer) { bindBuffer(target, buffer); }

void APIENTRY glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    bufferData(target, size, data, usage);
}

void APIENTRY glDeleteBuffers(GLsizei n, const GLuint* buffers) { deleteBuffers(n, buffers); }

}  // extern "C"
