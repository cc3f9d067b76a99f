// Drawing what the player has built: buildings as textured boxes (wire cubes
// while under construction), road tiles and trees, in the order of creation.
#pragma once
#include "render/textures.h"
#include "world/city.h"

void drawCity();

void drawResidence(const Building& b, TextureId res0, TextureId res1, TextureId res2, TextureId res3,
                   TextureId roof);
void drawIndustry(const Building& b, TextureId ind0);
void drawCommerce(const Building& b, TextureId com0, TextureId com1, TextureId com2, TextureId roof);
void drawRoadTile(const RoadTile& tile, TextureId road);
// All tiles in order, as drawRoadTile one after the other would draw them;
// since every tile sets the same state, it is set once for the whole batch.
void drawRoadTiles(const std::vector<RoadTile>& tiles, TextureId road);
void drawTree(const Tree& tree);
// All trees in order, as drawTree one after the other would draw them, but
// the geometry of a tree wholly outside the view is skipped; its colours are
// still set, so the state left behind is the same.
void drawTrees(const std::vector<Tree>& trees);
