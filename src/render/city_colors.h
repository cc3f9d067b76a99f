// The city's palette: building colours by kind and time of day, which wall
// texture and roof each building gets by its height, and the tree colours by
// month, time of day and the parity of the tree's position.
#pragma once
#include "world/city.h"

struct Rgba {
    float r, g, b, a;
};

struct BuildingColors {
    Rgba untextured;  // textures off, and the wire cube under construction
    Rgba walls;       // textured walls
    Rgba lightRoof;
    Rgba darkRoof;
};

// Which of the kind's wall textures a building of this height uses.
enum class WallTexture { res0, res1, res2, res3, com0, com1, com2, ind0 };
// What covers the roof when textures are on.
enum class RoofStyle { texture, light, dark };

BuildingColors buildingColors(BuildingKind kind, bool night);
WallTexture wallTexture(BuildingKind kind, float height);
RoofStyle roofStyle(BuildingKind kind, float height);

// A position truncated toward zero, then taken modulo 2 with the sign of the
// dividend: 0, 1 or -1. Safe for any float, however large or non-finite.
int treeParity(float coordinate);
Rgba treeCrownColor(int month, bool night, float x, float z);
Rgba treeTrunkColor(bool night);
