// Drawing what the player has built: buildings as textured boxes (wire cubes
// while under construction), road tiles and trees, in the order of creation.
#pragma once
#include "render/textures.h"
#include "world/city.h"

// Everything in the order of creation. The geometry of what lies wholly
// outside the view is left out, but its state changes are all made, so the
// picture and the state left behind are those of drawing every record.
void drawCity();

// Asked between batches of records while drawCity draws: when it says true
// (the game is ending, and the frame will never be shown), the rest of the
// city is left out. None by default: the whole city is drawn.
void setCityDrawStop(bool (*stop)());

// On (the default), drawCity and drawRoadTiles leave out what is outside the
// view; off, they send everything. Lets tests and the frame benchmark compare.
void setViewCulling(bool on);

void drawResidence(const Building& b, TextureId res0, TextureId res1, TextureId res2, TextureId res3,
                   TextureId roof);
void drawIndustry(const Building& b, TextureId ind0);
void drawCommerce(const Building& b, TextureId com0, TextureId com1, TextureId com2, TextureId roof);
void drawRoadTile(const RoadTile& tile, TextureId road);
// All tiles in order, as drawRoadTile one after the other would draw them;
// since every tile sets the same state, it is set once for the whole batch,
// and tiles wholly outside the view are left out of it.
void drawRoadTiles(const std::vector<RoadTile>& tiles, TextureId road);
void drawTree(const Tree& tree);
