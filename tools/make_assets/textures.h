// The fifteen texture pictures of the game, each painted in code from fixed
// seeds: building facades and the roof, sky, night sky, grass, road and the
// two moons. Painters return the picture with row 0 at texture t = 0.
#pragma once
#include <string>
#include <vector>

#include "image.h"

namespace assets {

struct TextureAsset {
    std::string file;
    Image (*paint)();
};

// Every texture file, in the game's load order.
const std::vector<TextureAsset>& textureAssets();

// Buildings (textures_buildings.cpp).
Image paintResidence(int level);  // 0..3
Image paintRoof();
Image paintCommerce(int level);   // 0..2
Image paintIndustry();

// Sky, ground and moon (textures_nature.cpp).
Image paintDaySky();
Image paintNightSky();
Image paintGrass();
Image paintRoad();
Image paintMoon();
Image paintMessageMoon();

}  // namespace assets
