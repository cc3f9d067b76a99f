#include "render/glut_shapes.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <GL/glut.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/gl_buffers.h"
#include "render/shape_mesh.h"

namespace {

// A mesh made ready for one draw of triangles and one of lines. Strips
// become the triangles they stand for, each in the order GL forms it, as
// indices into the shape's distinct vertices, so each vertex is lit once per
// draw instead of once for every triangle that shares it; loops become
// their segments. The arrays go into buffer objects on the first draw, so
// later draws send no vertex data at all; the game has one window, so the
// buffers live as long as the process. Without buffer objects (OpenGL 1.1)
// the same arrays are drawn from memory.
struct DrawableMesh {
    std::vector<MeshVertex> vertices;
    std::vector<GLuint> triangles;
    std::vector<MeshVertex> lines;
    GLuint vertexBuffer = 0, indexBuffer = 0, lineBuffer = 0;
};

GLuint indexOf(DrawableMesh& out, const MeshVertex& v) {
    for (std::size_t i = 0; i < out.vertices.size(); ++i)
        if (std::memcmp(&out.vertices[i], &v, sizeof v) == 0) return static_cast<GLuint>(i);
    out.vertices.push_back(v);
    return static_cast<GLuint>(out.vertices.size() - 1);
}

DrawableMesh flatten(const ShapeMesh& mesh) {
    DrawableMesh out;
    auto triangleCorner = [&out](const MeshVertex& v) { out.triangles.push_back(indexOf(out, v)); };
    for (const MeshPart& part : mesh.parts) {
        const std::vector<MeshVertex>& v = part.vertices;
        switch (part.primitive) {
            case MeshPrimitive::triangles:
                for (const MeshVertex& corner : v) triangleCorner(corner);
                break;
            case MeshPrimitive::triangleStrip:
                for (std::size_t k = 0; k + 2 < v.size(); ++k) {
                    bool odd = k % 2 == 1;
                    triangleCorner(v[odd ? k + 1 : k]);
                    triangleCorner(v[odd ? k : k + 1]);
                    triangleCorner(v[k + 2]);
                }
                break;
            case MeshPrimitive::lines:
                out.lines.insert(out.lines.end(), v.begin(), v.end());
                break;
            case MeshPrimitive::lineLoop:
                for (std::size_t k = 0; k < v.size() && v.size() > 1; ++k) {
                    out.lines.push_back(v[k]);
                    out.lines.push_back(v[(k + 1) % v.size()]);
                }
                break;
        }
    }
    return out;
}

bool replay = true;
ShapeObserver observer = nullptr;

void tell(ShapeKind kind, double size1 = 0, double size2 = 0) {
    if (observer) observer(kind, size1, size2);
}

enum class Shape { solidCone, wireCone, solidTorus, dodecahedron, wireCube };

struct CachedMesh {
    Shape shape;
    double a, b;
    int c, d;
    DrawableMesh mesh;
};

ShapeMesh generate(Shape shape, double a, double b, int c, int d) {
    switch (shape) {
        case Shape::solidCone: return solidConeMesh(a, b, c, d);
        case Shape::wireCone: return wireConeMesh(a, b, c, d);
        case Shape::solidTorus: return solidTorusMesh(a, b, c, d);
        case Shape::dodecahedron: return solidDodecahedronMesh();
        case Shape::wireCube: return wireCubeMesh(a);
    }
    return {};
}

// The game uses a handful of sizes, so a short list searched in order is enough.
DrawableMesh& cached(Shape shape, double a = 0, double b = 0, int c = 0, int d = 0) {
    static std::vector<CachedMesh> cache;
    for (CachedMesh& m : cache) {
        if (m.shape == shape && m.a == a && m.b == b && m.c == c && m.d == d) return m.mesh;
    }
    cache.push_back({shape, a, b, c, d, flatten(generate(shape, a, b, c, d))});
    return cache.back().mesh;
}

template <typename T>
GLuint bufferOf(GLenum target, const std::vector<T>& data) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(target, name);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(target, 0);
    return name;
}

void upload(DrawableMesh& mesh) {
    if (mesh.vertexBuffer != 0) return;
    mesh.vertexBuffer = bufferOf(GL_ARRAY_BUFFER, mesh.vertices);
    mesh.indexBuffer = bufferOf(GL_ELEMENT_ARRAY_BUFFER, mesh.triangles);
    mesh.lineBuffer = bufferOf(GL_ARRAY_BUFFER, mesh.lines);
}

void release(DrawableMesh& mesh) {
    if (mesh.vertexBuffer == 0) return;
    const GLuint names[3] = {mesh.vertexBuffer, mesh.indexBuffer, mesh.lineBuffer};
    glDeleteBuffers(3, names);
    mesh.vertexBuffer = mesh.indexBuffer = mesh.lineBuffer = 0;
}

// Points the arrays at the start of the bound buffer, or at the vertices
// in memory when no buffer is used.
void pointAtVertices(bool buffers, GLuint buffer, const std::vector<MeshVertex>& vertices) {
    // A buffer's arrays are named by offsets: addresses counted from 0.
    std::uintptr_t start = 0;
    if (buffers) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
    } else {
        start = reinterpret_cast<std::uintptr_t>(vertices.data());
    }
    glNormalPointer(GL_FLOAT, sizeof(MeshVertex), reinterpret_cast<const void*>(start + offsetof(MeshVertex, normal)));
    glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), reinterpret_cast<const void*>(start + offsetof(MeshVertex, position)));
}

// One draw for the triangles and one for the lines. Vertex arrays, unlike a
// display list, leave the current normal as it was, as GLUT's shapes do. The
// buffer bindings go back to none, so client arrays elsewhere work as before.
void draw(DrawableMesh& mesh) {
    const bool buffers = bufferObjectsUsed();
    if (buffers) upload(mesh);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    if (!mesh.triangles.empty()) {
        pointAtVertices(buffers, mesh.vertexBuffer, mesh.vertices);
        const GLsizei count = static_cast<GLsizei>(mesh.triangles.size());
        if (buffers) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        } else {
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, mesh.triangles.data());
        }
    }
    if (!mesh.lines.empty()) {
        pointAtVertices(buffers, mesh.lineBuffer, mesh.lines);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(mesh.lines.size()));
    }
    if (buffers) glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace

void drawShapeMesh(const ShapeMesh& mesh) {
    DrawableMesh drawable = flatten(mesh);
    draw(drawable);
    release(drawable);
}

void setShapeReplay(bool on) { replay = on; }

void setShapeObserver(ShapeObserver newObserver) { observer = newObserver; }

void drawSolidCone(double base, double height, int slices, int stacks) {
    tell(ShapeKind::solidCone, base, height);
    if (!replay) return glutSolidCone(base, height, slices, stacks);
    draw(cached(Shape::solidCone, base, height, slices, stacks));
}

void drawWireCone(double base, double height, int slices, int stacks) {
    tell(ShapeKind::wireCone, base, height);
    if (!replay) return glutWireCone(base, height, slices, stacks);
    draw(cached(Shape::wireCone, base, height, slices, stacks));
}

void drawSolidTorus(double innerRadius, double outerRadius, int sides, int rings) {
    tell(ShapeKind::solidTorus, innerRadius, outerRadius);
    if (!replay) return glutSolidTorus(innerRadius, outerRadius, sides, rings);
    draw(cached(Shape::solidTorus, innerRadius, outerRadius, sides, rings));
}

void drawSolidDodecahedron() {
    tell(ShapeKind::dodecahedron);
    if (!replay) return glutSolidDodecahedron();
    draw(cached(Shape::dodecahedron));
}

void drawWireCube(double size) {
    tell(ShapeKind::wireCube, size);
    if (!replay) return glutWireCube(size);
    draw(cached(Shape::wireCube, size));
}
