/*
 * Holds the dimensions of the two models and assembles them from lofts, slabs and boxes. Each
 * builder fills in materials and groups first, because adding a part indexes straight into the
 * group list, then adds closed parts one after another. Cross-sections are listed as small tables
 * and turned into ellipse rings for loft, while fins and wings are outlines with a thickness at
 * each corner. Parts simply run into one another; no shared edges are cut where they meet.
 */
#include "models.h"

#include "detmath.h"

namespace assets {

namespace {

// Body section across the z axis: half-width a, half-height b, centre height y.
struct ZSection {
    double z, a, b, y;
};

// Every ring starts at its +x side and has n points, so loft can join them index by index. The
// order of the sections sets the direction of the tube.
std::vector<std::vector<Vec3>> ringsAlongZ(const std::vector<ZSection>& sections, double x, int n) {
    std::vector<std::vector<Vec3>> rings;
    for (const ZSection& s : sections) rings.push_back(ellipseRing({x, s.y, s.z}, {s.a, 0, 0}, {0, s.b, 0}, n));
    return rings;
}

// A wing-like slab mirrored to both sides of x = 0.
void mirroredSlab(Mesh& mesh, int group, const std::vector<Vec3>& right, const std::vector<double>& thickness) {
    addPart(mesh, slab(mesh, right, thickness), group);
    std::vector<Vec3> left;
    for (const Vec3& p : right) left.push_back({-p.x, p.y, p.z});
    addPart(mesh, slab(mesh, left, thickness), group);
}

}  // namespace

Mesh buildJet() {
    Mesh mesh;
    mesh.materials = {
        {"fuselagem", {0.62, 0.65, 0.70}, {0.25, 0.25, 0.28}, {0.4, 0.4, 0.4}, 300},
        {"cabine", {0.10, 0.18, 0.30}, {0.05, 0.08, 0.12}, {0.9, 0.9, 0.9}, 900},
        {"escuro", {0.18, 0.18, 0.20}, {0.08, 0.08, 0.08}, {0.2, 0.2, 0.2}, 100},
    };
    mesh.groups = {{"fuselagem", 0, {}}, {"cabine", 1, {}}, {"escuro", 2, {}}};
    // These values index mesh.groups, so they must keep the order of the list above. The number in
    // each group is in turn an index into mesh.materials.
    enum { kBody, kCanopy, kDark };
    const int around = 16;

    // The tip lies 0.08 ahead of the first ring at z = 0.92, so the front closes in a point. The
    // sections then run backwards to z = -0.95, where the missing end tip gives a flat cap.
    const Vec3 nose{0, -0.01, 1.0};
    addPart(mesh, loft(mesh, ringsAlongZ({{0.92, 0.025, 0.025, -0.01}, {0.80, 0.055, 0.05, 0.0},
                                          {0.62, 0.085, 0.08, 0.01}, {0.45, 0.11, 0.10, 0.02},
                                          {0.30, 0.14, 0.11, 0.02}, {0.15, 0.19, 0.11, 0.02},
                                          {-0.10, 0.22, 0.10, 0.02}, {-0.50, 0.22, 0.09, 0.01},
                                          {-0.85, 0.20, 0.08, 0.0}, {-0.95, 0.19, 0.075, 0.0}},
                                         0, around),
                       &nose, nullptr),
            kBody);
    // Canopy: a teardrop bubble over the front of the fuselage.
    addPart(mesh, loft(mesh, ringsAlongZ({{0.60, 0.02, 0.02, 0.09}, {0.52, 0.05, 0.06, 0.10},
                                          {0.42, 0.065, 0.085, 0.11}, {0.30, 0.065, 0.08, 0.11},
                                          {0.18, 0.045, 0.055, 0.10}, {0.08, 0.02, 0.02, 0.09}},
                                         0, around),
                       nullptr, nullptr),
            kCanopy);
    // Air intakes along the sides; their mouths are dark.
    for (int side = -1; side <= 1; side += 2) {
        // The bounds are spelled out for each side so that x0 stays the smaller one; multiplying
        // by side would exchange them on the left.
        const double x0 = side < 0 ? -0.27 : 0.12, x1 = side < 0 ? -0.12 : 0.27;
        // Only the front face, at z = 0.30, has triangle centres beyond 0.29. The nearest others
        // belong to the top and bottom, whose foremost triangle has its centre at (0.30 + 0.30 -
        // 0.025) / 3, about 0.19.
        addPartSplit(mesh, box(mesh, {x0, -0.10, -0.35}, {x1, 0.05, 0.30}),
                     [](Vec3 c) { return c.z > 0.29 ? int(kDark) : int(kBody); });
    }
    // Twin engine nozzles.
    for (int side = -1; side <= 1; side += 2)
        addPart(mesh, loft(mesh, ringsAlongZ({{-0.90, 0.07, 0.07, 0.0}, {-1.02, 0.065, 0.065, 0.0}}, side * 0.09, around),
                           nullptr, nullptr),
                kDark);
    // Swept wings, thinner towards the tips.
    mirroredSlab(mesh, kBody, {{0.15, 0.0, 0.20}, {0.95, 0.0, -0.38}, {0.95, 0.0, -0.56}, {0.15, 0.0, -0.60}},
                 {0.045, 0.015, 0.015, 0.045});
    // Tailplanes.
    mirroredSlab(mesh, kBody, {{0.18, -0.02, -0.66}, {0.58, -0.02, -0.90}, {0.58, -0.02, -1.02}, {0.18, -0.02, -0.98}},
                 {0.025, 0.01, 0.01, 0.025});
    // Twin fins, canted outwards.
    mirroredSlab(mesh, kBody, {{0.15, 0.06, -0.42}, {0.24, 0.50, -0.78}, {0.25, 0.50, -0.95}, {0.15, 0.06, -0.92}},
                 {0.025, 0.012, 0.012, 0.025});
    // The nozzles begin at z = -0.90, ahead of the fuselage's end at -0.95, and reach to -1.02, so
    // 0.07 of them shows behind it.
    return mesh;
}

Mesh buildDolphin() {
    Mesh mesh;
    mesh.materials = {
        {"dorso", {0.36, 0.44, 0.55}, {0.15, 0.18, 0.22}, {0.5, 0.5, 0.5}, 500},
        {"ventre", {0.86, 0.88, 0.90}, {0.3, 0.3, 0.3}, {0.5, 0.5, 0.5}, 500},
        {"olho", {0.05, 0.05, 0.06}, {0.02, 0.02, 0.02}, {0.8, 0.8, 0.8}, 800},
    };
    mesh.groups = {{"dorso", 0, {}}, {"ventre", 1, {}}, {"olho", 2, {}}};
    // The order must match mesh.groups above, as these are used as indices into it.
    enum { kBack, kBelly, kEye };
    // Body sections across the x axis: half-height b, half-width a, centre height y.
    struct XSection {
        double x, b, a, y;
    };
    // Sections must be sorted by rising x, from the beak to the tail, because sideOf searches them
    // in that order as well as loft joining them.
    const std::vector<XSection> sections = {
        {-0.97, 0.022, 0.022, -0.035}, {-0.88, 0.035, 0.035, -0.035}, {-0.80, 0.055, 0.05, -0.025},
        {-0.72, 0.11, 0.095, 0.015},   {-0.58, 0.165, 0.135, 0.025},  {-0.38, 0.195, 0.155, 0.02},
        {-0.12, 0.19, 0.15, 0.01},     {0.15, 0.16, 0.12, 0.0},       {0.40, 0.115, 0.08, 0.0},
        {0.60, 0.075, 0.05, 0.01},     {0.76, 0.05, 0.03, 0.02},      {0.88, 0.035, 0.022, 0.02},
    };
    std::vector<std::vector<Vec3>> rings;
    // The first half-axis points up and the second sideways, so b goes with y and a with z. All
    // rings have 20 points, as loft requires.
    for (const XSection& s : sections) rings.push_back(ellipseRing({s.x, s.y, 0}, {0, s.b, 0}, {0, 0, s.a}, 20));
    const Vec3 beak{-1.0, -0.035, 0}, tail{0.93, 0.02, 0};
    // The belly colour covers the lower part of the body, up towards the beak's side.
    auto sideOf = [sections](Vec3 c) {
        // Finds the last section in front of the triangle's centre. The limit of k + 2 keeps k + 1
        // inside the list and stops at the last but one section; centres ahead of the first
        // section use section 0.
        size_t k = 0;
        while (k + 2 < sections.size() && sections[k + 1].x < c.x) ++k;
        const XSection& s = sections[k];
        // The colour border lies a quarter of the half-height below the section's centre. For a
        // centre at x = -0.5 the section at -0.58 applies, and the belly starts below 0.025 - 0.25
        // * 0.165, about -0.016.
        return c.y < s.y - 0.25 * s.b ? int(kBelly) : int(kBack);
    };
    // The body is coloured by whole triangles, so the border follows their edges and its
    // smoothness depends on the number of points in a ring.
    addPartSplit(mesh, loft(mesh, rings, &beak, &tail), sideOf);
    // Eyes just behind the corner of the mouth.
    for (int side = -1; side <= 1; side += 2)
        addPart(mesh, loft(mesh, ringsAlongZ({{side * 0.07, 0.016, 0.016, 0.0}, {side * 0.108, 0.012, 0.012, 0.0}}, -0.70, 8),
                           nullptr, nullptr),
                kEye);
    // Dorsal fin, swept back.
    addPart(mesh, slab(mesh, {{-0.10, 0.17, 0}, {0.08, 0.33, 0}, {0.30, 0.43, 0}, {0.24, 0.13, 0}}, {0.04, 0.02, 0.008, 0.04}),
            kBack);
    // Flippers, pointing down and back.
    for (int side = -1; side <= 1; side += 2)
        addPart(mesh, slab(mesh, {{-0.46, -0.07, side * 0.11}, {-0.36, -0.16, side * 0.24}, {-0.20, -0.22, side * 0.33},
                                  {-0.30, -0.09, side * 0.12}},
                           {0.03, 0.02, 0.008, 0.03}),
                kBack);
    // Tail flukes, two swept lobes.
    for (int side = -1; side <= 1; side += 2)
        addPart(mesh, slab(mesh, {{0.80, 0.02, 0}, {0.95, 0.02, side * 0.27}, {1.01, 0.02, side * 0.25}, {0.97, 0.02, 0}},
                           {0.03, 0.008, 0.008, 0.02}),
                kBack);
    return mesh;
}

const std::vector<ModelAsset>& modelAssets() {
    // The list is made on the first call and kept, so the returned reference stays valid. It
    // stores only function pointers; a mesh is built each time build is called.
    static const std::vector<ModelAsset> list = {
        {"F15.obj", "F15.mtl", buildJet},
        {"dolphins.obj", "dolphins.mtl", buildDolphin},
    };
    return list;
}

}  // namespace assets
