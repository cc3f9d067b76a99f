/*
 * Computes cones, a torus, a dodecahedron and a cube as lists of vertices with normals, and draws
 * nothing itself. Each public function returns a ShapeMesh whose parts carry their own primitive
 * kind, so a part must be drawn on its own. The round shapes take their corners from circle, the
 * cones by way of coneFrame; the other two read fixed tables. The round shapes check their counts
 * before calling these helpers, which don't check them again, and return an empty mesh for a count
 * below 1.
 */
#include "render/shape_mesh.h"

#include <cmath>

namespace {

const double kTwoPi = 6.283185307179586;

struct CircleTable {
    std::vector<float> sine, cosine;  // n + 1 entries: the last repeats the first
};

// Points around a circle, going the way GLUT's shapes go: negative sine turns
// clockwise when seen from +z. The angles are single precision, as GLUT's are,
// so the corners land on the very same floats.
CircleTable circle(int n, bool clockwise) {
    // Needs n of at least 1: it divides by n, and front() below needs an entry. For n = 4 the
    // sines are about 0, 1, 0, -1, or 0, -1, 0, 1 clockwise, and then the first again.
    CircleTable t;
    float step = static_cast<float>(kTwoPi / n);
    for (int i = 0; i < n; ++i) {
        float angle = step * static_cast<float>(i);
        float sine = std::sin(angle);
        t.sine.push_back(clockwise ? -sine : sine);
        t.cosine.push_back(std::cos(angle));
    }
    // The repeated entry lets a strip run to i = n and close on exactly the floats it started
    // from; sin of a full turn would be slightly off zero.
    t.sine.push_back(t.sine.front());
    t.cosine.push_back(t.cosine.front());
    return t;
}

MeshVertex vertex(float nx, float ny, float nz, float x, float y, float z) {
    return {{nx, ny, nz}, {x, y, z}};
}

// The rings of a cone: each ring's z and radius (stepped up and in one stack
// at a time, in single precision like GLUT) and the side normal's parts.
struct ConeFrame {
    CircleTable table;
    std::vector<float> z, r;  // stacks + 1 rings, base first, apex last
    float sideZ, sideR;       // normal components: up the axis and outward
};

ConeFrame coneFrame(double base, double height, int slices, int stacks) {
    ConeFrame f;
    f.table = circle(slices, true);
    float zStep = static_cast<float>(height) / static_cast<float>(stacks);
    float rStep = static_cast<float>(base) / static_cast<float>(stacks);
    float z = 0, r = static_cast<float>(base);
    // With base 1, height 2 and 4 stacks, z runs 0, 0.5, 1, 1.5, 2 and r runs 1, 0.75, 0.5, 0.25,
    // 0. For other sizes the repeated subtraction can leave the last radius a rounding error away
    // from 0.
    for (int j = 0; j <= stacks; ++j) {
        f.z.push_back(z);
        f.r.push_back(r);
        z += zStep;
        r -= rStep;
    }
    // Base 3 and height 4 give a slant of 5, so sideZ is 0.6 and sideR 0.8, a unit normal square
    // to the side. Base and height must not both be 0, or this divides by zero.
    double slant = std::sqrt(height * height + base * base);
    f.sideZ = static_cast<float>(base / slant);
    f.sideR = static_cast<float>(height / slant);
    return f;
}

}  // namespace

ShapeMesh solidConeMesh(double base, double height, int slices, int stacks) {
    ShapeMesh mesh;
    if (slices < 1 || stacks < 1) return mesh;
    ConeFrame f = coneFrame(base, height, slices, stacks);
    const CircleTable& t = f.table;

    // The base disc as a strip that returns to the centre between rim points. Every second
    // triangle has the centre twice and covers nothing; the others are the disc's slices. The
    // normal points down, away from the cone.
    MeshPart cap{MeshPrimitive::triangleStrip, {}};
    float r0 = static_cast<float>(base);
    for (int i = 0; i <= slices; ++i) {
        cap.vertices.push_back(vertex(0, 0, -1, 0, 0, 0));
        cap.vertices.push_back(vertex(0, 0, -1, t.cosine[i] * r0, t.sine[i] * r0, 0));
    }
    mesh.parts.push_back(cap);

    // One strip for each stack, between ring j and the next; the frame holds stacks + 1 rings, so
    // j + 1 is in range. The side is straight from base to apex, so both rings share a normal.
    for (int j = 0; j < stacks; ++j) {
        float zLow = f.z[j], zHigh = f.z[j + 1];
        float rLow = f.r[j], rHigh = f.r[j + 1];
        MeshPart band{MeshPrimitive::triangleStrip, {}};
        for (int i = 0; i <= slices; ++i) {
            float nx = t.cosine[i] * f.sideR, ny = t.sine[i] * f.sideR;
            band.vertices.push_back(vertex(nx, ny, f.sideZ, t.cosine[i] * rLow, t.sine[i] * rLow, zLow));
            band.vertices.push_back(vertex(nx, ny, f.sideZ, t.cosine[i] * rHigh, t.sine[i] * rHigh, zHigh));
        }
        mesh.parts.push_back(band);
    }
    return mesh;
}

ShapeMesh wireConeMesh(double base, double height, int slices, int stacks) {
    ShapeMesh mesh;
    if (slices < 1 || stacks < 1) return mesh;
    ConeFrame f = coneFrame(base, height, slices, stacks);
    const CircleTable& t = f.table;
    float r0 = f.r.front(), rTip = f.r.back(), zTip = f.z.back();

    // Each spoke is a single segment from base to apex, however many stacks there are.
    MeshPart spokes{MeshPrimitive::lines, {}};
    for (int i = 0; i < slices; ++i) {
        float nx = t.cosine[i] * f.sideR, ny = t.sine[i] * f.sideR;
        spokes.vertices.push_back(vertex(nx, ny, f.sideZ, t.cosine[i] * r0, t.sine[i] * r0, 0));
        spokes.vertices.push_back(vertex(nx, ny, f.sideZ, t.cosine[i] * rTip, t.sine[i] * rTip, zTip));
    }
    mesh.parts.push_back(spokes);

    // One ring for each stack from the base up; the apex, a mere point, gets none. A line loop
    // closes itself, so i stops before the table's repeated entry.
    for (int j = 0; j < stacks; ++j) {
        float z = f.z[j], r = f.r[j];
        MeshPart ring{MeshPrimitive::lineLoop, {}};
        for (int i = 0; i < slices; ++i) {
            float nx = t.cosine[i] * f.sideR, ny = t.sine[i] * f.sideR;
            ring.vertices.push_back(vertex(nx, ny, f.sideZ, t.cosine[i] * r, t.sine[i] * r, z));
        }
        mesh.parts.push_back(ring);
    }
    return mesh;
}

ShapeMesh solidTorusMesh(double innerRadius, double outerRadius, int sides, int rings) {
    ShapeMesh mesh;
    if (sides < 1 || rings < 1) return mesh;
    CircleTable around = circle(rings, false);  // about the z axis
    CircleTable tube = circle(sides, true);     // around the tube
    float inner = static_cast<float>(innerRadius), outer = static_cast<float>(outerRadius);

    auto at = [&](int ring, int side) {
        float c = around.cosine[ring], s = around.sine[ring];
        float tc = tube.cosine[side], ts = tube.sine[side];
        // The distance from the z axis: innerRadius is the radius of the tube itself and
        // outerRadius that of the circle its centre follows. With 1 and 3 it runs from 4 on the
        // outside to 2 at the hole. The normal is the direction from the tube's centre, so the
        // radii don't enter it.
        float spread = outer + inner * tc;
        return vertex(c * tc, s * tc, ts, c * spread, s * spread, inner * ts);
    };
    // Each strip goes once around the z axis, between two neighbouring lines on the tube. The
    // repeated table entries make both i = rings and j + 1 = sides valid.
    for (int j = 0; j < sides; ++j) {
        MeshPart band{MeshPrimitive::triangleStrip, {}};
        for (int i = 0; i <= rings; ++i) {
            band.vertices.push_back(at(i, j));
            band.vertices.push_back(at(i, j + 1));
        }
        mesh.parts.push_back(band);
    }
    return mesh;
}

// Takes no size: the corners all lie sqrt(3) from the centre, since g * g + h * h = 3 just as 1 +
// 1 + 1 does. A caller scales the result.
ShapeMesh solidDodecahedronMesh() {
    // Corners: the cube (+-1, +-1, +-1) and the three golden rectangles.
    const float g = 1.61803398875f, h = 0.61803398875f;
    const float corner[20][3] = {
        {0, g, h},   {-1, 1, 1},  {-h, 0, g},  {h, 0, g},   {1, 1, 1},   {0, g, -h},  {1, 1, -1},
        {h, 0, -g},  {-h, 0, -g}, {-1, 1, -1}, {0, -g, h},  {1, -1, 1},  {-1, -1, 1}, {0, -g, -h},
        {-1, -1, -1}, {1, -1, -1}, {g, -h, 0}, {g, h, 0},   {-g, h, 0},  {-g, -h, 0}};
    // Each face's corners in turn, and its normal.
    const int face[12][5] = {{0, 1, 2, 3, 4},      {5, 6, 7, 8, 9},      {10, 11, 3, 2, 12},
                             {13, 14, 8, 7, 15},   {3, 11, 16, 17, 4},   {2, 1, 18, 19, 12},
                             {7, 6, 17, 16, 15},   {8, 14, 19, 18, 9},   {17, 6, 5, 0, 4},
                             {16, 11, 10, 13, 15}, {18, 1, 0, 5, 9},     {19, 14, 13, 10, 12}};
    // a * a + b * b is 1, so the normals have unit length. Row f here belongs to row f of face;
    // the two tables must keep the same order.
    const float a = 0.525731112119f, b = 0.850650808354f;
    const float normal[12][3] = {{0, a, b},  {0, a, -b},  {0, -a, b},  {0, -a, -b}, {b, 0, a},   {-b, 0, a},
                                 {b, 0, -a}, {-b, 0, -a}, {a, b, 0},   {a, -b, 0},  {-a, b, 0},  {-a, -b, 0}};
    // A pentagon as three triangles fanned the way GLUT splits it.
    const int split[9] = {0, 1, 2, 0, 2, 4, 4, 2, 3};

    ShapeMesh mesh;
    MeshPart part{MeshPrimitive::triangles, {}};
    for (int f = 0; f < 12; ++f) {
        const float* n = normal[f];
        // split holds places within a face, not corner numbers, hence the double lookup: for face
        // 1 and k = 4, face gives 9 and the corner is (-1, 1, -1). Nine vertices for each of 12
        // faces make 108 in one part.
        for (int k : split) {
            const float* p = corner[face[f][k]];
            part.vertices.push_back(vertex(n[0], n[1], n[2], p[0], p[1], p[2]));
        }
    }
    mesh.parts.push_back(part);
    return mesh;
}

ShapeMesh wireCubeMesh(double size) {
    // size is the edge length, so a size of 2 puts the corners at +-1.
    const float s = static_cast<float>(size / 2);
    const float corner[8][3] = {{s, s, s},   {-s, s, s},  {-s, -s, s}, {s, -s, s},
                                {s, -s, -s}, {s, s, -s},  {-s, s, -s}, {-s, -s, -s}};
    // Each edge belongs to two faces and so is drawn twice, once with each face's normal. Rows
    // match those of normal: face 1 has x = s at all four corners and the normal (1, 0, 0).
    const int face[6][4] = {{0, 1, 2, 3}, {0, 3, 4, 5}, {0, 5, 6, 1}, {1, 6, 7, 2}, {7, 4, 3, 2}, {4, 7, 6, 5}};
    const float normal[6][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};

    ShapeMesh mesh;
    for (int f = 0; f < 6; ++f) {
        MeshPart loop{MeshPrimitive::lineLoop, {}};
        const float* n = normal[f];
        for (int k : face[f]) {
            const float* p = corner[k];
            loop.vertices.push_back(vertex(n[0], n[1], n[2], p[0], p[1], p[2]));
        }
        mesh.parts.push_back(loop);
    }
    return mesh;
}
