// Windows' opengl32 exports only OpenGL 1.1: the buffer object calls of 1.5
// that the shapes are drawn with come from the driver through
// wglGetProcAddress, each looked up on its first call.
#include <windows.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

template <typename Function>
Function driverFunction(Function& cached, const char* name) {
    if (!cached) cached = reinterpret_cast<Function>(reinterpret_cast<void*>(wglGetProcAddress(name)));
    return cached;
}

PFNGLGENBUFFERSPROC genBuffers = nullptr;
PFNGLBINDBUFFERPROC bindBuffer = nullptr;
PFNGLBUFFERDATAPROC bufferData = nullptr;
PFNGLDELETEBUFFERSPROC deleteBuffers = nullptr;

}  // namespace

extern "C" {

void APIENTRY glGenBuffers(GLsizei n, GLuint* buffers) { driverFunction(genBuffers, "glGenBuffers")(n, buffers); }

void APIENTRY glBindBuffer(GLenum target, GLuint buffer) { driverFunction(bindBuffer, "glBindBuffer")(target, buffer); }

void APIENTRY glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    driverFunction(bufferData, "glBufferData")(target, size, data, usage);
}

void APIENTRY glDeleteBuffers(GLsizei n, const GLuint* buffers) {
    driverFunction(deleteBuffers, "glDeleteBuffers")(n, buffers);
}

}  // extern "C"
