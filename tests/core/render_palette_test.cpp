// The city palette: tree colours by month, time of day and position parity,
// and building textures and roofs by kind and height.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/city_colors.h"

namespace {

// The fraction is dropped first and the remainder by 2 taken after: -1.5 becomes -1 and gives -1,
// while -2.5 becomes -2 and gives 0. Values no 32-bit integer can hold, infinity and NaN must give
// 0, since converting them directly would be undefined.
TEST(RenderTreeParity, TruncatesTowardZeroAndKeepsTheSign) {
    struct Case {
        float coordinate;
        int parity;
    } cases[] = {{0, 0},    {1, 1},     {1.9f, 1},    {2, 0},     {-1, -1},  {-1.5f, -1},
                 {-0.5f, 0}, {-2.5f, 0}, {3e9f, 0},   {-3e9f, 0}, {1e38f, 0},
                 {std::numeric_limits<float>::infinity(), 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(treeParity(c.coordinate), c.parity) << c.coordinate;
}

// Compares exactly, without tolerance, so an expected colour must be the very float the palette
// returns.
bool same(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// In October and November the crown depends on the parities of x and z: even and even, odd and
// even, even and odd each have a colour, and the rest share a fourth. Parity -1 does not count as
// odd here, so (-1.5, 0) gets the colour of (1, 1), not that of (1, 0). Fractions are dropped:
// (3.5, 0.2) in November counts as odd and even.
TEST(RenderTreeColors, CrownByMonthNightAndParity) {
    struct Case {
        int month;
        bool night;
        float x, z;
        Rgba crown;
    } cases[] = {
        {7, false, 0, 0, {0.6f, 1, 0.6f, 1}},        {7, true, 1, 0, {0.4f, 0.5f, 0.4f, 1}},
        {3, false, 1, 0, {0, 0.6f, 0, 1}},           {12, true, 0, 1, {0, 0.1f, 0, 1}},
        {10, false, 0, 0, {1, 0.4f, 0.7f, 1}},       {10, true, 2, 4, {0.4f, 0.1f, 0.2f, 1}},
        {11, false, 1, 0, {0.6f, 0.1f, 0.9f, 1}},    {11, true, 3.5f, 0.2f, {0.2f, 0, 0.3f, 1}},
        {10, false, 0, 1, {0.7f, 0.7f, 0, 1}},       {10, true, 0.5f, 1, {0.2f, 0.2f, 0, 1}},
        {10, false, 1, 1, {0.3f, 1, 0.4f, 1}},       {11, true, 1, 1, {0, 0.4f, 0.1f, 1}},
        {10, false, -1.5f, 0, {0.3f, 1, 0.4f, 1}},   {10, false, 0, -1, {0.3f, 1, 0.4f, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(treeCrownColor(c.month, c.night, c.x, c.z), c.crown))
            << "month " << c.month << " night " << c.night << " at " << c.x << ", " << c.z;
    }
    EXPECT_TRUE(same(treeTrunkColor(false), {0.2f, 0.1f, 0, 1}));
    EXPECT_TRUE(same(treeTrunkColor(true), {0.1f, 0.05f, 0, 1}));
}

// Heights are matched by value, not by range. A residence of height 3 gets the looks of height 8
// because it matches none of 2, 4 and 6. Commerce has one look fewer, so 6 and 8 share theirs, and
// industry looks the same at both heights tried.
TEST(RenderBuildingLooks, WallsAndRoofsByKindAndHeight) {
    struct Case {
        BuildingKind kind;
        float height;
        WallTexture walls;
        RoofStyle roof;
    } cases[] = {
        {BuildingKind::residence, 2, WallTexture::res0, RoofStyle::texture},
        {BuildingKind::residence, 4, WallTexture::res1, RoofStyle::light},
        {BuildingKind::residence, 6, WallTexture::res2, RoofStyle::dark},
        {BuildingKind::residence, 8, WallTexture::res3, RoofStyle::light},
        {BuildingKind::residence, 3, WallTexture::res3, RoofStyle::light},
        {BuildingKind::industry, 2, WallTexture::ind0, RoofStyle::dark},
        {BuildingKind::industry, 4, WallTexture::ind0, RoofStyle::dark},
        {BuildingKind::commerce, 2, WallTexture::com0, RoofStyle::texture},
        {BuildingKind::commerce, 4, WallTexture::com1, RoofStyle::light},
        {BuildingKind::commerce, 6, WallTexture::com2, RoofStyle::dark},
        {BuildingKind::commerce, 8, WallTexture::com2, RoofStyle::dark},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wallTexture(c.kind, c.height), c.walls) << static_cast<int>(c.kind) << " height " << c.height;
        EXPECT_EQ(roofStyle(c.kind, c.height), c.roof) << static_cast<int>(c.kind) << " height " << c.height;
    }
}

TEST(RenderBuildingLooks, ColoursByKindAndNight) {
    struct Case {
        BuildingKind kind;
        Rgba untextured;
    } cases[] = {{BuildingKind::residence, {0, 0, 0.3f, 1}},
                 {BuildingKind::industry, {0.3f, 0.3f, 0, 1}},
                 {BuildingKind::commerce, {0.3f, 0, 0, 1}}};
    for (const Case& c : cases) {
        BuildingColors day = buildingColors(c.kind, false), night = buildingColors(c.kind, true);
        EXPECT_TRUE(same(day.untextured, c.untextured));
        EXPECT_TRUE(same(night.untextured, c.untextured)) << "the same at night";
        EXPECT_TRUE(same(day.walls, {1, 1, 1, 1}));
        EXPECT_TRUE(same(day.lightRoof, {0.7f, 0.7f, 0.7f, 1}));
        EXPECT_TRUE(same(day.darkRoof, {0.3f, 0.3f, 0.3f, 1}));
        // At night the walls and both roofs drop to the same dark grey, so the light and dark
        // styles no longer differ in colour; the untextured colour alone ignores the night.
        for (Rgba dim : {night.walls, night.lightRoof, night.darkRoof}) EXPECT_TRUE(same(dim, {0.1f, 0.1f, 0.1f, 1}));
    }
}

}  // namespace
