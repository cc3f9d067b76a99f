#include "render/glut_shapes.h"

#include <GL/gl.h>

#include <GL/glut.h>

#include <cstring>
#include <vector>

#include "render/shape_mesh.h"

namespace {

// A mesh made ready for one draw of triangles and one of lines. Strips
// become the triangles they stand for, each in the order GL forms it, as
// indices into the shape's distinct vertices, so each vertex is lit once per
// draw instead of once for every triangle that shares it; loops become
// their segments.
struct DrawableMesh {
    std::vector<MeshVertex> vertices;
    std::vector<GLuint> triangles;
    std::vector<MeshVertex> lines;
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
const DrawableMesh& cached(Shape shape, double a = 0, double b = 0, int c = 0, int d = 0) {
    static std::vector<CachedMesh> cache;
    for (const CachedMesh& m : cache) {
        if (m.shape == shape && m.a == a && m.b == b && m.c == c && m.d == d) return m.mesh;
    }
    cache.push_back({shape, a, b, c, d, flatten(generate(shape, a, b, c, d))});
    return cache.back().mesh;
}

void pointAt(const std::vector<MeshVertex>& v) {
    glNormalPointer(GL_FLOAT, sizeof(MeshVertex), v[0].normal);
    glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), v[0].position);
}

// One draw for the triangles and one for the lines. Client arrays, unlike a
// display list, leave the current normal as it was, as GLUT's shapes do.
void draw(const DrawableMesh& mesh) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    if (!mesh.triangles.empty()) {
        pointAt(mesh.vertices);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.triangles.size()), GL_UNSIGNED_INT,
                       mesh.triangles.data());
    }
    if (!mesh.lines.empty()) {
        pointAt(mesh.lines);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(mesh.lines.size()));
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace

void drawShapeMesh(const ShapeMesh& mesh) { draw(flatten(mesh)); }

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
