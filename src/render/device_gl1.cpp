// The desktop back end of the render device: each call is the OpenGL 1.x,
// GLU or GLUT call it is named after, with the same arguments, so the game
// draws exactly as if it called GL itself.
#include "render/device.h"

// Has to come before the first GL header: glext.h declares glGenBuffers, glBindBuffer and the
// other buffer calls used below as plain functions only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cstddef>
#include <cstdint>

#include "render/gl_buffers.h"

void rdMatrixMode(unsigned mode) { glMatrixMode(mode); }
void rdLoadIdentity() { glLoadIdentity(); }
void rdPushMatrix() { glPushMatrix(); }
void rdPopMatrix() { glPopMatrix(); }
void rdTranslatef(float x, float y, float z) { glTranslatef(x, y, z); }
void rdTranslated(double x, double y, double z) { glTranslated(x, y, z); }
void rdRotatef(float degrees, float x, float y, float z) { glRotatef(degrees, x, y, z); }
void rdScalef(float x, float y, float z) { glScalef(x, y, z); }
void rdPerspective(double fovyDegrees, double aspect, double zNear, double zFar) {
    gluPerspective(fovyDegrees, aspect, zNear, zFar);
}
void rdOrtho2D(double left, double right, double bottom, double top) { gluOrtho2D(left, right, bottom, top); }
// Reads the top of both stacks whichever matrix mode is current, and leaves the mode as it was.
// Each array must have room for 16 floats.
void rdCurrentMatrices(float projection[16], float modelview[16]) {
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
}

void rdBegin(unsigned primitive) { glBegin(primitive); }
void rdEnd() { glEnd(); }
void rdVertex2f(float x, float y) { glVertex2f(x, y); }
void rdVertex3f(float x, float y, float z) { glVertex3f(x, y, z); }
void rdVertex3fv(const float v[3]) { glVertex3fv(v); }
void rdNormal3f(float x, float y, float z) { glNormal3f(x, y, z); }
void rdNormal3fv(const float n[3]) { glNormal3fv(n); }
void rdTexCoord2f(float s, float t) { glTexCoord2f(s, t); }
void rdTexCoord2fv(const float st[2]) { glTexCoord2fv(st); }
void rdColor3f(float r, float g, float b) { glColor3f(r, g, b); }
void rdColor3fv(const float rgb[3]) { glColor3fv(rgb); }
void rdColor4f(float r, float g, float b, float a) { glColor4f(r, g, b, a); }

void rdEnable(unsigned capability) { glEnable(capability); }
void rdDisable(unsigned capability) { glDisable(capability); }
void rdClearColor(float r, float g, float b, float a) { glClearColor(r, g, b, a); }
void rdClear(unsigned bits) { glClear(bits); }
void rdViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }
void rdScissor(int x, int y, int width, int height) { glScissor(x, y, width, height); }
void rdLineWidth(float width) { glLineWidth(width); }
void rdPointSize(float size) { glPointSize(size); }
void rdBlendFunc(unsigned source, unsigned destination) { glBlendFunc(source, destination); }
void rdShadeModel(unsigned model) { glShadeModel(model); }
void rdHint(unsigned target, unsigned mode) { glHint(target, mode); }
// Covers GL's server-side state only. The enabled vertex arrays and their pointers are client
// state, which rdBeginColoredArrays saves on a separate stack. Each push needs its pop, as GL's
// attribute stack is shallow.
void rdPushAllAttrib() { glPushAttrib(GL_ALL_ATTRIB_BITS); }
void rdPopAllAttrib() { glPopAttrib(); }

void rdMaterialfv(unsigned face, unsigned parameter, const float* values) { glMaterialfv(face, parameter, values); }
void rdMaterialf(unsigned face, unsigned parameter, float value) { glMaterialf(face, parameter, value); }
void rdLightfv(unsigned light, unsigned parameter, const float* values) { glLightfv(light, parameter, values); }
void rdFogfv(unsigned parameter, const float* values) { glFogfv(parameter, values); }
void rdFogf(unsigned parameter, float value) { glFogf(parameter, value); }

// Leaves the new texture bound to GL_TEXTURE_2D, so the caller's earlier binding is replaced.
unsigned rdUploadTexture(int width, int height, const std::uint8_t* rgb) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Decoded rows carry no padding; put the default alignment back after.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With the default alignment of 4, a row 3 texels wide would be read as 12 bytes instead of
    // its 9, and each later row would be skewed.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL's default minifying filter expects mipmaps. Only level 0 is given here, so without this
    // line the texture would be incomplete and drawn as if texturing were off.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The environment mode belongs to the texture unit, not to this texture, so it also applies to
    // whatever is bound afterwards.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return name;
}
void rdBindTexture(unsigned texture) { glBindTexture(GL_TEXTURE_2D, texture); }

namespace {

// The game has one window, so a mesh's buffers live as long as the process.
template <typename T>
GLuint bufferOf(GLenum target, const std::vector<T>& data) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(target, name);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STATIC_DRAW);
    // While a buffer stays bound, GL takes array and index pointers as offsets into it, which
    // would break draws from plain memory.
    glBindBuffer(target, 0);
    return name;
}

// The first name stands for all three: once it is set, nothing is sent again. Changes made to the
// mesh's vectors after the first buffered draw therefore stay unseen until rdReleaseMesh clears
// the names.
void upload(DeviceMesh& mesh) {
    if (mesh.buffers[0] != 0) return;
    mesh.buffers[0] = bufferOf(GL_ARRAY_BUFFER, mesh.vertices);
    mesh.buffers[1] = bufferOf(GL_ELEMENT_ARRAY_BUFFER, mesh.triangles);
    mesh.buffers[2] = bufferOf(GL_ARRAY_BUFFER, mesh.lines);
}

// Points the arrays at the start of the bound buffer, or at the vertices
// in memory when no buffer is used.
void pointAtVertices(bool buffers, GLuint buffer, const std::vector<MeshVertex>& vertices) {
    // A buffer's arrays are named by offsets: addresses counted from 0.
    std::uintptr_t start = 0;
    if (buffers) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
    } else {
        // Real addresses work only while no array buffer is bound, which is why bufferOf and
        // rdDrawMesh both unbind when they finish.
        start = reinterpret_cast<std::uintptr_t>(vertices.data());
    }
    // GL notes the buffer bound at the moment of each pointer call, so the bind above must come
    // first. The stride of one whole MeshVertex steps over the other interleaved members.
    glNormalPointer(GL_FLOAT, sizeof(MeshVertex), reinterpret_cast<const void*>(start + offsetof(MeshVertex, normal)));
    glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), reinterpret_cast<const void*>(start + offsetof(MeshVertex, position)));
}

}  // namespace

// One draw for the triangles and one for the lines. Vertex arrays, unlike a
// display list, leave the current normal as it was, as GLUT's shapes do. The
// buffer bindings go back to none, so client arrays elsewhere work as before.
void rdDrawMesh(DeviceMesh& mesh) {
    // Asked once, so that the upload, the pointers and the draws of this mesh all take the same
    // path.
    const bool buffers = bufferObjectsUsed();
    if (buffers) upload(mesh);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    if (!mesh.triangles.empty()) {
        pointAtVertices(buffers, mesh.buffers[0], mesh.vertices);
        const GLsizei count = static_cast<GLsizei>(mesh.triangles.size());
        if (buffers) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.buffers[1]);
            // With an index buffer bound, the last argument is an offset into it, and null means
            // the first index.
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        } else {
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, mesh.triangles.data());
        }
    }
    if (!mesh.lines.empty()) {
        // The lines have their own vertex array, so the pointers set for the triangles have to be
        // moved before this draw.
        pointAtVertices(buffers, mesh.buffers[2], mesh.lines);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(mesh.lines.size()));
    }
    if (buffers) glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Left on, the normal array would also be read by rdDrawColoredArrays, which sets no normal
    // pointer of its own. The arrays are switched off rather than restored to what the caller had.
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Zeroing the names makes a second release do nothing and lets a later rdDrawMesh upload the
// vectors afresh. A mesh drawn only from memory has no names, so no buffer function is called for
// it.
void rdReleaseMesh(DeviceMesh& mesh) {
    if (mesh.buffers[0] == 0) return;
    glDeleteBuffers(3, mesh.buffers);
    mesh.buffers[0] = mesh.buffers[1] = mesh.buffers[2] = 0;
}

void rdBeginColoredArrays() {
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
}

// Belongs between rdBeginColoredArrays and rdEndColoredArrays, with no array buffer bound. Stride
// 0 means tightly packed: vertex i is at xy[2 * i] and its colour at rgba[4 * i]. The memory is
// read during the call, so the caller may reuse it afterwards. GL leaves the current colour
// undefined after such a draw, so set one before drawing anything that relies on it.
void rdDrawColoredArrays(unsigned primitive, const float* xy, const std::uint8_t* rgba, int count) {
    glVertexPointer(2, GL_FLOAT, 0, xy);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, rgba);
    glDrawArrays(primitive, 0, count);
}

void rdEndColoredArrays() { glPopClientAttrib(); }

// The numbers change meaning with the shape: base radius, height, slices and stacks for a cone;
// inner radius, outer radius, sides and rings for the torus. The cube uses size1 alone, and the
// dodecahedron ignores all four, so it must be sized with the modelview matrix.
void rdGlutShape(GlutShape shape, double size1, double size2, int count1, int count2) {
    switch (shape) {
        case GlutShape::solidCone: return glutSolidCone(size1, size2, count1, count2);
        case GlutShape::wireCone: return glutWireCone(size1, size2, count1, count2);
        case GlutShape::solidTorus: return glutSolidTorus(size1, size2, count1, count2);
        case GlutShape::dodecahedron: return glutSolidDodecahedron();
        case GlutShape::wireCube: return glutWireCube(size1);
    }
}

void rdSphere(double radius, int slices, int stacks, bool textured) {
    GLUquadric* sphere = gluNewQuadric();
    // GLU returns null when memory runs out; the sphere is then simply not drawn.
    if (!sphere) return;
    gluQuadricNormals(sphere, GLU_SMOOTH);
    if (textured) gluQuadricTexture(sphere, GL_TRUE);
    gluSphere(sphere, radius, slices, stacks);
    gluDeleteQuadric(sphere);
}

namespace {
void* glutFont(TextFont font) { return font == TextFont::helvetica18 ? GLUT_BITMAP_HELVETICA_18 : GLUT_BITMAP_HELVETICA_12; }
}  // namespace

// The point passes through the matrices like a vertex. If it falls outside the clip volume, GL
// marks the raster position invalid and the characters that follow do not appear.
void rdRasterPos2f(float x, float y) { glRasterPos2f(x, y); }
// GLUT moves the raster position on by the character's width, so successive calls set a line of
// text.
void rdBitmapCharacter(TextFont font, unsigned char c) { glutBitmapCharacter(glutFont(font), c); }
int rdBitmapWidth(TextFont font, unsigned char c) { return glutBitmapWidth(glutFont(font), c); }
int rdBitmapLength(TextFont font, const unsigned char* text) { return glutBitmapLength(glutFont(font), text); }

void rdViewportNow(int viewport[4]) { glGetIntegerv(GL_VIEWPORT, viewport); }
void rdReadBackBuffer() { glReadBuffer(GL_BACK); }
void rdReadPixels(int x, int y, int width, int height, std::uint8_t* rgb) {
    // Rows must be packed tightly to fit a buffer of width * height * 3 bytes: at the default
    // alignment of 4, rows 3 pixels wide would be written 12 bytes apart instead of 9. The setting
    // stays at 1 afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}
void rdFinish() { glFinish(); }
