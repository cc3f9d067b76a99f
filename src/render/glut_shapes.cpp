#include "render/glut_shapes.h"

#include <GL/gl.h>

#include <GL/glut.h>

#include <vector>

#include "render/shape_mesh.h"

namespace {

// A mesh flattened for one draw of triangles and one of lines, with the
// normal and position of each vertex interleaved. Strips become the triangles
// they stand for, each in the order GL forms it; loops become their segments.
struct DrawableMesh {
    std::vector<MeshVertex> triangles;
    std::vector<MeshVertex> lines;
};

DrawableMesh flatten(const ShapeMesh& mesh) {
    DrawableMesh out;
    for (const MeshPart& part : mesh.parts) {
        const std::vector<MeshVertex>& v = part.vertices;
        switch (part.primitive) {
            case MeshPrimitive::triangles:
                out.triangles.insert(out.triangles.end(), v.begin(), v.end());
                break;
            case MeshPrimitive::triangleStrip:
                for (std::size_t k = 0; k + 2 < v.size(); ++k) {
                    bool odd = k % 2 == 1;
                    out.triangles.push_back(v[odd ? k + 1 : k]);
                    out.triangles.push_back(v[odd ? k : k + 1]);
                    out.triangles.push_back(v[k + 2]);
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

void drawArrays(GLenum mode, const std::vector<MeshVertex>& v) {
    if (v.empty()) return;
    glNormalPointer(GL_FLOAT, sizeof(MeshVertex), v[0].normal);
    glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), v[0].position);
    glDrawArrays(mode, 0, static_cast<GLsizei>(v.size()));
}

// One draw for the triangles and one for the lines. Client arrays, unlike a
// display list, leave the current normal as it was, as GLUT's shapes do.
void draw(const DrawableMesh& mesh) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    drawArrays(GL_TRIANGLES, mesh.triangles);
    drawArrays(GL_LINES, mesh.lines);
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
