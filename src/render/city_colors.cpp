/*
 * Answers questions of colour and texture from the arguments alone, with no stored state. Wall
 * texture and roof follow from a building's kind and height, its colours from kind and night. A
 * tree's crown depends on month and night and, in months 10 and 11, on the parity of its position.
 */
#include "render/city_colors.h"

#include <cmath>

BuildingColors buildingColors(BuildingKind kind, bool night) {
    BuildingColors c;
    // The untextured colour depends on the kind alone; night changes only the three set below.
    switch (kind) {
        case BuildingKind::residence: c.untextured = {0, 0, 0.3f, 1}; break;
        case BuildingKind::industry: c.untextured = {0.3f, 0.3f, 0, 1}; break;
        case BuildingKind::commerce: c.untextured = {0.3f, 0, 0, 1}; break;
    }
    // At night the walls and both roofs share this colour, so light and dark roofs look alike.
    const Rgba dim = {0.1f, 0.1f, 0.1f, 1};
    c.walls = night ? dim : Rgba{1, 1, 1, 1};
    c.lightRoof = night ? dim : Rgba{0.7f, 0.7f, 0.7f, 1};
    c.darkRoof = night ? dim : Rgba{0.3f, 0.3f, 0.3f, 1};
    return c;
}

// Heights are compared exactly: a residence of height 5 matches no case and gets res3, as one of 8
// does.
WallTexture wallTexture(BuildingKind kind, float height) {
    switch (kind) {
        case BuildingKind::residence:
            if (height == 2) return WallTexture::res0;
            if (height == 4) return WallTexture::res1;
            if (height == 6) return WallTexture::res2;
            return WallTexture::res3;
        case BuildingKind::commerce:
            if (height == 2) return WallTexture::com0;
            if (height == 4) return WallTexture::com1;
            return WallTexture::com2;
        case BuildingKind::industry:
            break;
    }
    return WallTexture::ind0;
}

RoofStyle roofStyle(BuildingKind kind, float height) {
    switch (kind) {
        case BuildingKind::residence:
            if (height == 2) return RoofStyle::texture;
            if (height == 6) return RoofStyle::dark;
            // Height 4 lands here, and so does any height not named above.
            return RoofStyle::light;
        case BuildingKind::commerce:
            if (height == 2) return RoofStyle::texture;
            if (height == 4) return RoofStyle::light;
            return RoofStyle::dark;
        case BuildingKind::industry:
            break;
    }
    return RoofStyle::dark;
}

// For example 5.9 gives 1, -3.7 gives -1 and -0.5 gives 0.
int treeParity(float coordinate) {
    // fmod of the truncated value gives the remainder with the dividend's sign
    // without converting a huge float to int; NaN falls through to 0.
    double r = std::fmod(std::trunc(static_cast<double>(coordinate)), 2.0);
    if (r == 1.0) return 1;
    if (r == -1.0) return -1;
    return 0;
}

Rgba treeCrownColor(int month, bool night, float x, float z) {
    if (month == 7) return night ? Rgba{0.4f, 0.5f, 0.4f, 1} : Rgba{0.6f, 1, 0.6f, 1};
    if (month != 10 && month != 11) return night ? Rgba{0, 0.1f, 0, 1} : Rgba{0, 0.6f, 0, 1};
    int px = treeParity(x);
    int pz = treeParity(z);
    if (px == 0 && pz == 0) return night ? Rgba{0.4f, 0.1f, 0.2f, 1} : Rgba{1, 0.4f, 0.7f, 1};
    if (px == 1 && pz == 0) return night ? Rgba{0.2f, 0, 0.3f, 1} : Rgba{0.6f, 0.1f, 0.9f, 1};
    if (px == 0 && pz == 1) return night ? Rgba{0.2f, 0.2f, 0, 1} : Rgba{0.7f, 0.7f, 0, 1};
    // Takes positions odd on both axes and any with a parity of -1: x -3.7 and z 2 give -1 and 0,
    // which match no line above.
    return night ? Rgba{0, 0.4f, 0.1f, 1} : Rgba{0.3f, 1, 0.4f, 1};
}

Rgba treeTrunkColor(bool night) {
    return night ? Rgba{0.1f, 0.05f, 0, 1} : Rgba{0.2f, 0.1f, 0, 1};
}
