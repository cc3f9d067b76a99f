// Triangle meshes for the scenery models: closed parts built from lofted
// rings and thin slabs, turned to face outwards, sorted into material groups,
// and written as the OBJ and MTL text the game's model reader accepts.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace assets {

struct Vec3 {
    double x, y, z;
};

struct Material {
    std::string name;
    Vec3 diffuse;
    Vec3 ambient;
    Vec3 specular;
    double shininess;  // 0..1000 as written in the library
};

using Triangle = std::array<int, 3>;  // 0-based vertex indices

struct Group {
    std::string name;
    int material;  // index into Mesh::materials
    std::vector<Triangle> triangles;
};

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Group> groups;
    std::vector<Material> materials;
};

// A closed piece of surface, not yet given to a group.
using Part = std::vector<Triangle>;

int addVertex(Mesh& mesh, Vec3 v);

// Tube through rings of equal size, closed at both ends by a fan to each end
// ring's centre, or to the given tip point when one is given.
Part loft(Mesh& mesh, const std::vector<std::vector<Vec3>>& rings, const Vec3* startTip, const Vec3* endTip);

// Ring of n points on an ellipse around centre, spanned by the half-axes a and b.
std::vector<Vec3> ellipseRing(Vec3 centre, Vec3 a, Vec3 b, int n);

// Flat convex outline thickened along its plane's normal; thickness per point.
Part slab(Mesh& mesh, const std::vector<Vec3>& outline, const std::vector<double>& thickness);

// Six-sided box between two corners.
Part box(Mesh& mesh, Vec3 lo, Vec3 hi);

// Six times the enclosed volume; positive when faces wind counter-clockwise seen from outside.
double signedVolume6(const Mesh& mesh, const Part& part);

// Reverses the part's winding if it faces inwards.
void orientOutwards(const Mesh& mesh, Part& part);

// Orients the part and appends its triangles to one group.
void addPart(Mesh& mesh, Part part, int group);

// Orients the part and appends each triangle to the group chosen from its centre.
void addPartSplit(Mesh& mesh, Part part, const std::function<int(Vec3)>& chooseGroup);

// OBJ text: comment, mtllib, vertices, then per group "g", "usemtl" and faces.
std::string encodeObj(const Mesh& mesh, const std::string& libraryName);
// MTL text: newmtl, Kd, Ka, Ks and Ns per material.
std::string encodeMtl(const Mesh& mesh);

}  // namespace assets
