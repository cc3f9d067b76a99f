/*
 * Draws solid and wire shapes either from meshes or through the device's own shape call, as the
 * replay switch says. On the mesh path a shape is generated, flattened to indexed triangles and
 * line segments, and cached by kind and parameters, so later draws of the same shape skip that
 * work. Each of the named shapes first tells the observer, if one is set, whichever path follows;
 * a mesh handed in by the caller is neither reported nor cached.
 */
#include "render/glut_shapes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/device.h"
#include "render/shape_mesh.h"

namespace {

// A mesh made ready for one draw of triangles and one of lines. Strips
// become the triangles they stand for, each in the order GL forms it, as
// indices into the shape's distinct vertices, so each vertex is lit once per
// draw instead of once for every triangle that shares it; loops become
// their segments.
unsigned indexOf(DeviceMesh& out, const MeshVertex& v) {
    // Vertices match only when all their bytes are equal, so two at the same position that differ
    // in any other field stay separate.
    for (std::size_t i = 0; i < out.vertices.size(); ++i)
        if (std::memcmp(&out.vertices[i], &v, sizeof v) == 0) return static_cast<unsigned>(i);
    out.vertices.push_back(v);
    return static_cast<unsigned>(out.vertices.size() - 1);
}

DeviceMesh flatten(const ShapeMesh& mesh) {
    DeviceMesh out;
    auto triangleCorner = [&out](const MeshVertex& v) { out.triangles.push_back(indexOf(out, v)); };
    for (const MeshPart& part : mesh.parts) {
        const std::vector<MeshVertex>& v = part.vertices;
        switch (part.primitive) {
            case MeshPrimitive::triangles:
                for (const MeshVertex& corner : v) triangleCorner(corner);
                break;
            case MeshPrimitive::triangleStrip:
                // Odd triangles swap their first two corners to keep the winding the same: four
                // vertices give 0, 1, 2 and then 2, 1, 3. Adding 2 to k, rather than subtracting
                // it from the unsigned size, makes strips of fewer than three vertices yield
                // nothing.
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
                // The modulo closes the loop: three points give the segments 0-1, 1-2 and 2-0. A
                // lone point gives none.
                for (std::size_t k = 0; k < v.size() && v.size() > 1; ++k) {
                    out.lines.push_back(v[k]);
                    out.lines.push_back(v[(k + 1) % v.size()]);
                }
                break;
        }
    }
    return out;
}

// True draws the cached meshes; false hands each shape to rdGlutShape.
bool replay = true;
ShapeObserver observer = nullptr;

void tell(ShapeKind kind, double size1 = 0, double size2 = 0) {
    if (observer) observer(kind, size1, size2);
}

struct CachedMesh {
    GlutShape shape;
    double a, b;
    int c, d;
    DeviceMesh mesh;
};

ShapeMesh generate(GlutShape shape, double a, double b, int c, int d) {
    switch (shape) {
        case GlutShape::solidCone: return solidConeMesh(a, b, c, d);
        case GlutShape::wireCone: return wireConeMesh(a, b, c, d);
        case GlutShape::solidTorus: return solidTorusMesh(a, b, c, d);
        case GlutShape::dodecahedron: return solidDodecahedronMesh();
        case GlutShape::wireCube: return wireCubeMesh(a);
    }
    // Reached only by a value outside the cases above, which then draws as an empty mesh.
    return {};
}

// The game uses a handful of sizes, so a short list searched in order is enough.
DeviceMesh& cached(GlutShape shape, double a = 0, double b = 0, int c = 0, int d = 0) {
    static std::vector<CachedMesh> cache;
    for (CachedMesh& m : cache) {
        // Sizes are compared exactly, so even a slightly different size gets an entry of its own,
        // and entries are not removed.
        if (m.shape == shape && m.a == a && m.b == b && m.c == c && m.d == d) return m.mesh;
    }
    cache.push_back({shape, a, b, c, d, flatten(generate(shape, a, b, c, d))});
    // A later insertion may move the entries, so the reference holds only until then; the callers
    // draw with it at once.
    return cache.back().mesh;
}

}  // namespace

void drawShapeMesh(const ShapeMesh& mesh) {
    // Flattened afresh on each call and released after the draw, because this local mesh is not
    // kept as the cached ones are.
    DeviceMesh drawable = flatten(mesh);
    rdDrawMesh(drawable);
    rdReleaseMesh(drawable);
}

void setShapeReplay(bool on) { replay = on; }

void setShapeObserver(ShapeObserver newObserver) { observer = newObserver; }

void drawSolidCone(double base, double height, int slices, int stacks) {
    tell(ShapeKind::solidCone, base, height);
    if (!replay) return rdGlutShape(GlutShape::solidCone, base, height, slices, stacks);
    rdDrawMesh(cached(GlutShape::solidCone, base, height, slices, stacks));
}

void drawWireCone(double base, double height, int slices, int stacks) {
    tell(ShapeKind::wireCone, base, height);
    if (!replay) return rdGlutShape(GlutShape::wireCone, base, height, slices, stacks);
    rdDrawMesh(cached(GlutShape::wireCone, base, height, slices, stacks));
}

void drawSolidTorus(double innerRadius, double outerRadius, int sides, int rings) {
    tell(ShapeKind::solidTorus, innerRadius, outerRadius);
    if (!replay) return rdGlutShape(GlutShape::solidTorus, innerRadius, outerRadius, sides, rings);
    rdDrawMesh(cached(GlutShape::solidTorus, innerRadius, outerRadius, sides, rings));
}

void drawSolidDodecahedron() {
    tell(ShapeKind::dodecahedron);
    if (!replay) return rdGlutShape(GlutShape::dodecahedron, 0, 0, 0, 0);
    // With no parameters the key is the kind and four zeros, so one entry serves every call.
    rdDrawMesh(cached(GlutShape::dodecahedron));
}

void drawWireCube(double size) {
    tell(ShapeKind::wireCube, size);
    if (!replay) return rdGlutShape(GlutShape::wireCube, size, 0, 0, 0);
    rdDrawMesh(cached(GlutShape::wireCube, size));
}
