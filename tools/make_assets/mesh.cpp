/*
 * Builds closed triangle surfaces, collects them in a mesh and prints that mesh as text. The shape
 * builders append their points to the mesh at once, but hand back the triangles as a separate
 * part, which reaches the output only through addPart or addPartSplit. Those two first turn the
 * part outwards by the sign of its volume, which works because each builder winds its triangles
 * consistently. A part's indices refer to the mesh it was built in, so it must be added to that
 * same mesh.
 */
#include "mesh.h"

#include <cmath>
#include <cstdio>

#include "detmath.h"

namespace assets {

namespace {

Vec3 add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 mul(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The list must not be empty, as the sum is divided by its size.
Vec3 centroid(const std::vector<Vec3>& pts) {
    Vec3 c{0, 0, 0};
    for (const Vec3& p : pts) c = add(c, p);
    return mul(c, 1.0 / double(pts.size()));
}

// Fan from a centre vertex to a ring of vertex indices.
void fan(Part& part, int centre, const std::vector<int>& ring) {
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) part.push_back({centre, ring[i], ring[(i + 1) % n]});
}

std::vector<int> addRing(Mesh& mesh, const std::vector<Vec3>& ring) {
    std::vector<int> ids;
    for (const Vec3& p : ring) ids.push_back(addVertex(mesh, p));
    return ids;
}

}  // namespace

int addVertex(Mesh& mesh, Vec3 v) {
    mesh.vertices.push_back(v);
    return int(mesh.vertices.size()) - 1;
}

std::vector<Vec3> ellipseRing(Vec3 centre, Vec3 a, Vec3 b, int n) {
    std::vector<Vec3> ring;
    for (int i = 0; i < n; ++i) {
        // The last angle stops one step short of a full turn. The first point is not repeated,
        // because users of a ring close it with (i + 1) % n.
        const double t = 2.0 * kPi * i / n;
        ring.push_back(add(centre, add(mul(a, dcos(t)), mul(b, dsin(t)))));
    }
    return ring;
}

// There must be at least one ring. Neighbouring rings are joined point by point, so they need the
// same starting direction as well as the same size, or the tube twists.
Part loft(Mesh& mesh, const std::vector<std::vector<Vec3>>& rings, const Vec3* startTip, const Vec3* endTip) {
    Part part;
    std::vector<std::vector<int>> ids;
    for (const auto& r : rings) ids.push_back(addRing(mesh, r));
    for (size_t k = 0; k + 1 < ids.size(); ++k) {
        const size_t n = ids[k].size();
        for (size_t i = 0; i < n; ++i) {
            const int a = ids[k][i], b = ids[k][(i + 1) % n];
            const int c = ids[k + 1][(i + 1) % n], d = ids[k + 1][i];
            part.push_back({a, b, c});
            part.push_back({a, c, d});
        }
    }
    const int first = addVertex(mesh, startTip ? *startTip : centroid(rings.front()));
    const int last = addVertex(mesh, endTip ? *endTip : centroid(rings.back()));
    std::vector<int> front = ids.front();
    // The starting cap runs through its ring backwards so that it crosses each shared edge
    // opposite to the tube wall. Without this the part would have mixed winding, and one flip in
    // orientOutwards could not put it right.
    fan(part, first, std::vector<int>(front.rbegin(), front.rend()));
    fan(part, last, ids.back());
    return part;
}

Part slab(Mesh& mesh, const std::vector<Vec3>& outline, const std::vector<double>& thickness) {
    Vec3 normal{0, 0, 0};
    const Vec3 c = centroid(outline);
    // Summing the cross products around the centroid gives a vector along the plane's normal,
    // pointing to the side from which the outline runs counter-clockwise. Its length is twice the
    // area, so the outline must enclose some area for the division below.
    for (size_t i = 0; i < outline.size(); ++i)
        normal = add(normal, cross(sub(outline[i], c), sub(outline[(i + 1) % outline.size()], c)));
    normal = mul(normal, 1.0 / std::sqrt(dot(normal, normal)));
    std::vector<Vec3> top, bottom;
    for (size_t i = 0; i < outline.size(); ++i) {
        // Half the thickness goes to either side, so the outline stays the middle surface. There
        // must be one thickness for each outline point.
        top.push_back(add(outline[i], mul(normal, thickness[i] / 2)));
        bottom.push_back(sub(outline[i], mul(normal, thickness[i] / 2)));
    }
    Part part;
    const std::vector<int> t = addRing(mesh, top), b = addRing(mesh, bottom);
    const size_t n = t.size();
    // Both faces are fanned from corner 0, which is why the outline has to be convex. The bottom
    // swaps its last two indices to face the other way.
    for (size_t i = 1; i + 1 < n; ++i) {
        part.push_back({t[0], t[i], t[i + 1]});
        part.push_back({b[0], b[i + 1], b[i]});
    }
    // The rim closes the gap between the faces with two triangles an edge; a four-point outline
    // gives 2 + 2 + 8 = 12 in total.
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        part.push_back({t[i], b[i], b[j]});
        part.push_back({t[i], b[j], t[j]});
    }
    return part;
}

// Lofting two four-point rings gives 8 wall triangles and 4 for each cap, 16 in all, with an extra
// vertex in the middle of the bottom and top.
Part box(Mesh& mesh, Vec3 lo, Vec3 hi) {
    const std::vector<Vec3> bottom = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}};
    const std::vector<Vec3> top = {{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    return loft(mesh, {bottom, top}, nullptr, nullptr);
}

double signedVolume6(const Mesh& mesh, const Part& part) {
    double v = 0;
    for (const Triangle& t : part) {
        const Vec3 a = mesh.vertices[size_t(t[0])], b = mesh.vertices[size_t(t[1])], c = mesh.vertices[size_t(t[2])];
        // This is six times the signed volume of the tetrahedron from the origin to the triangle.
        // Over a closed part the pieces outside the surface cancel, so its position doesn't
        // matter; a unit cube facing outwards gives 6.
        v += dot(a, cross(b, c));
    }
    return v;
}

void orientOutwards(const Mesh& mesh, Part& part) {
    if (signedVolume6(mesh, part) >= 0) return;
    for (Triangle& t : part) std::swap(t[1], t[2]);
}

void addPart(Mesh& mesh, Part part, int group) {
    orientOutwards(mesh, part);
    auto& dest = mesh.groups[size_t(group)].triangles;
    dest.insert(dest.end(), part.begin(), part.end());
}

void addPartSplit(Mesh& mesh, Part part, const std::function<int(Vec3)>& chooseGroup) {
    // Orientation comes before the split, since the volume test needs the whole closed part and
    // not the open patches that end up in each group.
    orientOutwards(mesh, part);
    for (const Triangle& t : part) {
        const Vec3 c = mul(add(add(mesh.vertices[size_t(t[0])], mesh.vertices[size_t(t[1])]), mesh.vertices[size_t(t[2])]), 1.0 / 3.0);
        mesh.groups[size_t(chooseGroup(c))].triangles.push_back(t);
    }
}

namespace {

// Three numbers after a keyword, as in "v 0.10000 -0.20000 0.30000".
std::string triple(const char* keyword, int decimals, Vec3 v) {
    char line[128];
    std::snprintf(line, sizeof line, "%s %.*f %.*f %.*f\n", keyword, decimals, v.x, decimals, v.y, decimals, v.z);
    return line;
}

}  // namespace

std::string encodeObj(const Mesh& mesh, const std::string& libraryName) {
    std::string out = "# Vilarota scenery model, written by tools/make_assets\n";
    out += "mtllib " + libraryName + "\n";
    for (const Vec3& v : mesh.vertices) out += triple("v", 5, v);
    for (const Group& g : mesh.groups) {
        out += "g " + g.name + "\n";
        out += "usemtl " + mesh.materials[size_t(g.material)].name + "\n";
        // OBJ counts vertices from 1, hence the + 1 on each index. Numbering runs through the
        // whole file, so groups need no offset of their own.
        for (const Triangle& t : g.triangles)
            out += "f " + std::to_string(t[0] + 1) + " " + std::to_string(t[1] + 1) + " " + std::to_string(t[2] + 1) + "\n";
    }
    return out;
}

std::string encodeMtl(const Mesh& mesh) {
    std::string out = "# Vilarota scenery materials, written by tools/make_assets\n";
    for (const Material& m : mesh.materials) {
        out += "newmtl " + m.name + "\n";
        out += triple("Kd", 3, m.diffuse);
        out += triple("Ka", 3, m.ambient);
        out += triple("Ks", 3, m.specular);
        char ns[64];
        std::snprintf(ns, sizeof ns, "Ns %.1f\n", m.shininess);
        out += ns;
    }
    return out;
}

}  // namespace assets
