#include "render/city_draw.h"

#include <cmath>

#include "render/city_colors.h"
#include "render/device.h"
#include "render/glut_shapes.h"
#include "render/surface_color.h"
#include "render/view_volume.h"
#include "sim/car_watch.h"
#include "world/game_state.h"

namespace {

bool isNight() { return game.night; }

// The kind's textures in the order of the WallTexture values it uses.
struct KindTextures {
    TextureId walls[4];
    TextureId roof;
};

TextureId wallFor(WallTexture w, const KindTextures& t) {
    switch (w) {
        case WallTexture::res0: case WallTexture::com0: case WallTexture::ind0: return t.walls[0];
        case WallTexture::res1: case WallTexture::com1: return t.walls[1];
        case WallTexture::res2: case WallTexture::com2: return t.walls[2];
        case WallTexture::res3: return t.walls[3];
    }
    return t.walls[0];
}

void walls(float x, float z, float top) {
    rdBegin(RD_QUADS);
    rdNormal3f(0, 0, 1);
    rdTexCoord2f(0, 1); rdVertex3f(x + 1, top, z + 1);
    rdTexCoord2f(1, 1); rdVertex3f(x - 1, top, z + 1);
    rdTexCoord2f(1, 0); rdVertex3f(x - 1, -1, z + 1);
    rdTexCoord2f(0, 0); rdVertex3f(x + 1, -1, z + 1);
    rdEnd();
    rdBegin(RD_QUADS);
    rdNormal3f(0, 0, -1);
    rdTexCoord2f(1, 1); rdVertex3f(x + 1, top, z - 1);
    rdTexCoord2f(1, 0); rdVertex3f(x + 1, -1, z - 1);
    rdTexCoord2f(0, 0); rdVertex3f(x - 1, -1, z - 1);
    rdTexCoord2f(0, 1); rdVertex3f(x - 1, top, z - 1);
    rdEnd();
    rdBegin(RD_QUADS);
    rdNormal3f(-1, 0, 0);
    rdTexCoord2f(1, 1); rdVertex3f(x - 1, top, z + 1);
    rdTexCoord2f(0, 1); rdVertex3f(x - 1, top, z - 1);
    rdTexCoord2f(0, 0); rdVertex3f(x - 1, -1, z - 1);
    rdTexCoord2f(1, 0); rdVertex3f(x - 1, -1, z + 1);
    rdEnd();
    rdBegin(RD_QUADS);
    rdNormal3f(1, 0, 0);
    rdTexCoord2f(0, 1); rdVertex3f(x + 1, top, z + 1);
    rdTexCoord2f(0, 0); rdVertex3f(x + 1, -1, z + 1);
    rdTexCoord2f(1, 0); rdVertex3f(x + 1, -1, z - 1);
    rdTexCoord2f(1, 1); rdVertex3f(x + 1, top, z - 1);
    rdEnd();
}

void roofAndFloor(float x, float z, float top) {
    rdBegin(RD_QUADS);
    rdNormal3f(0, 1, 0);
    rdTexCoord2f(0, 1); rdVertex3f(x - 1, top, z - 1);
    rdTexCoord2f(0, 0); rdVertex3f(x - 1, top, z + 1);
    rdTexCoord2f(1, 0); rdVertex3f(x + 1, top, z + 1);
    rdTexCoord2f(1, 1); rdVertex3f(x + 1, top, z - 1);
    rdEnd();
    rdBegin(RD_QUADS);
    rdNormal3f(0, -1, 0);
    rdVertex3f(x - 1, -1, z - 1);
    rdVertex3f(x + 1, -1, z - 1);
    rdVertex3f(x + 1, -1, z + 1);
    rdVertex3f(x - 1, -1, z + 1);
    rdEnd();
}

// The current normal and texture coordinate roofAndFloor leaves behind: the
// floor's normal and the roof's last texture coordinate. Whatever follows
// without setting its own (the next frame's ground) is lit with them.
void leaveRoofAndFloorAttributes() {
    rdNormal3f(0, -1, 0);
    rdTexCoord2f(1, 1);
}

// A building under construction is a wire cube; in the warning colour while
// the car stands where it would be demolished once completed. The colour
// is put back after, so what follows is drawn as before.
void drawSite(const Building& b, const float* untextured) {
    if (!unfinishedUnderCar(b)) {
        drawWireCube(2);
        return;
    }
    const float warning[4] = {1, 0.1f, 0, 1};
    setEmissionAndLightColor(warning, warning);
    drawWireCube(2);
    setEmissionAndLightColor(untextured, untextured);
}

// `shown` false leaves out the geometry but makes every state change, so what
// follows sees the same state as after drawing it.
void drawBuilding(const Building& b, BuildingKind kind, const KindTextures& textures, bool shown = true) {
    BuildingColors colors = buildingColors(kind, isNight());
    const float* untextured = &colors.untextured.r;
    rdPushMatrix();
    if (b.built == 0) {
        setEmissionAndLightColor(untextured, untextured);
        rdTranslatef(b.x, b.y, b.z);
        if (shown) drawSite(b, untextured);
    } else if (b.built == 1) {
        bool textured = game.texturesOn;
        if (textured) {
            setEmissionAndLightColor(&colors.walls.r, &colors.walls.r);
            rdBindTexture(wallFor(wallTexture(kind, b.height), textures));
            rdEnable(RD_TEXTURE_2D);
        } else {
            setEmissionAndLightColor(untextured, untextured);
        }
        float top = b.height - 1;
        if (shown) walls(b.x, b.z, top);
        rdDisable(RD_TEXTURE_2D);
        if (textured) {
            switch (roofStyle(kind, b.height)) {
                case RoofStyle::texture:
                    rdBindTexture(textures.roof);
                    rdEnable(RD_TEXTURE_2D);
                    break;
                case RoofStyle::light: setEmissionAndLightColor(&colors.lightRoof.r, &colors.lightRoof.r); break;
                case RoofStyle::dark: setEmissionAndLightColor(&colors.darkRoof.r, &colors.darkRoof.r); break;
            }
        }
        if (shown) {
            roofAndFloor(b.x, b.z, top);
        } else {
            leaveRoofAndFloorAttributes();
        }
    }
    rdPopMatrix();
}

// Full emission and a black light: roads look the same by day and at night,
// textured whatever the texture switch says.
void roadState(TextureId road) {
    const float white[4] = {1, 1, 1, 1};
    const float black[4] = {0, 0, 0, 1};
    rdDisable(RD_TEXTURE_2D);
    setEmissionAndLightColor(white, black);
    rdBindTexture(road);
    rdEnable(RD_TEXTURE_2D);
}

void roadQuad(const RoadTile& tile) {
    const float(*c)[2] = tile.corners;
    rdNormal3f(0, 1, 0);
    rdTexCoord2f(0, 1); rdVertex3f(c[0][0], tile.y, c[0][1]);
    rdTexCoord2f(0, 0); rdVertex3f(c[1][0], tile.y, c[1][1]);
    rdTexCoord2f(1, 0); rdVertex3f(c[2][0], tile.y, c[2][1]);
    rdTexCoord2f(1, 1); rdVertex3f(c[3][0], tile.y, c[3][1]);
}

KindTextures residenceTextures(TextureId res0, TextureId res1, TextureId res2, TextureId res3, TextureId roof) {
    return {{res0, res1, res2, res3}, roof};
}

KindTextures industryTextures(TextureId ind0) { return {{ind0, ind0, ind0, ind0}, 0}; }

KindTextures commerceTextures(TextureId com0, TextureId com1, TextureId com2, TextureId roof) {
    return {{com0, com1, com2, com2}, roof};
}

// Crown and trunk; `shown` false sets their colours only, as for a building.
void drawTree(const Tree& tree, bool shown) {
    Rgba crown = treeCrownColor(game.month, isNight(), tree.x, tree.z);
    Rgba trunk = treeTrunkColor(isNight());
    setEmissionAndLightColor(&crown.r, &crown.r);
    if (shown) {
        rdPushMatrix();
        rdTranslatef(tree.x, 0.2f, tree.z);
        rdScalef(0.2f, 0.3f, 0.2f);
        drawSolidDodecahedron();
        rdPopMatrix();
    }
    setEmissionAndLightColor(&trunk.r, &trunk.r);
    if (shown) {
        rdPushMatrix();
        rdTranslatef(tree.x, -1, tree.z);
        rdRotatef(270, 1, 0, 0);
        drawSolidCone(0.1, 1, 10, 10);
        rdPopMatrix();
    }
}

}  // namespace

void drawResidence(const Building& b, TextureId res0, TextureId res1, TextureId res2, TextureId res3,
                   TextureId roof) {
    drawBuilding(b, BuildingKind::residence, residenceTextures(res0, res1, res2, res3, roof));
}

void drawIndustry(const Building& b, TextureId ind0) {
    drawBuilding(b, BuildingKind::industry, industryTextures(ind0));
}

void drawCommerce(const Building& b, TextureId com0, TextureId com1, TextureId com2, TextureId roof) {
    drawBuilding(b, BuildingKind::commerce, commerceTextures(com0, com1, com2, roof));
}

void drawRoadTile(const RoadTile& tile, TextureId road) {
    rdPushMatrix();
    roadState(road);
    rdBegin(RD_QUADS);
    roadQuad(tile);
    rdEnd();
    rdDisable(RD_TEXTURE_2D);
    rdPopMatrix();
}

void drawTree(const Tree& tree) { drawTree(tree, true); }

namespace {

bool cullingOn = true;
bool (*drawStop)() = nullptr;

// Records drawn between two questions to drawStop: a few milliseconds of
// drawing at most, even on a software driver.
constexpr std::size_t drawBatch = 1024;

// True when the drawing is to stop before record `i`.
bool stopBefore(std::size_t i) { return i % drawBatch == 0 && i != 0 && drawStop && drawStop(); }

// The volume the current matrices show.
ViewVolume currentViewVolume() {
    float projection[16], modelview[16];
    rdCurrentMatrices(projection, modelview);
    return viewVolumeOf(projection, modelview);
}

// Boxes around what each record draws. A wire cube is 2 wide about the
// building's position; a completed building stands from the ground at -1 to
// its roof. A tree reaches from the cone's foot at -1 to the crown's top
// below 0.7 and less than 0.33 to the side; its box leaves room to spare.
bool outside(const ViewVolume& v, const Building& b) {
    if (!cullingOn) return false;
    if (b.built == 0) return boxOutside(v, {{b.x - 1.0, b.y - 1.0, b.z - 1.0}, {b.x + 1.0, b.y + 1.0, b.z + 1.0}});
    return boxOutside(v, {{b.x - 1.0, -1.0, b.z - 1.0}, {b.x + 1.0, b.height - 1.0, b.z + 1.0}});
}

bool outside(const ViewVolume& v, const RoadTile& tile) {
    if (!cullingOn) return false;
    const float(*c)[2] = tile.corners;
    Box3 box{{c[0][0], tile.y, c[0][1]}, {c[0][0], tile.y, c[0][1]}};
    for (int i = 1; i < 4; ++i) {
        box.a[0] = std::fmin(box.a[0], c[i][0]);
        box.a[2] = std::fmin(box.a[2], c[i][1]);
        box.b[0] = std::fmax(box.b[0], c[i][0]);
        box.b[2] = std::fmax(box.b[2], c[i][1]);
    }
    return boxOutside(v, box);
}

bool outside(const ViewVolume& v, const Tree& t) {
    if (!cullingOn) return false;
    return boxOutside(v, {{t.x - 0.5, -1.1, t.z - 0.5}, {t.x + 0.5, 0.8, t.z + 0.5}});
}

// A building drawn right after an identical one of its kind (same place,
// height and state) would only repaint the same pixels at the same depth,
// which the depth test turns away: it makes its state changes but sends no
// geometry. A save may stack any number of buildings on one spot.
bool repeatsThePrevious(const Building& b, const Building* previous) {
    return previous && previous->x == b.x && previous->y == b.y && previous->z == b.z &&
           previous->height == b.height && previous->built == b.built;
}

// False when it stopped before the end.
bool drawBuildings(const std::vector<Building>& buildings, BuildingKind kind, const KindTextures& textures,
                   const ViewVolume& volume) {
    const Building* previous = nullptr;
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        if (stopBefore(i)) return false;
        const Building& b = buildings[i];
        drawBuilding(b, kind, textures, !repeatsThePrevious(b, previous) && !outside(volume, b));
        previous = &b;
    }
    return true;
}

bool drawRoadBatch(const std::vector<RoadTile>& tiles, TextureId road, const ViewVolume& volume) {
    if (tiles.empty()) return true;
    roadState(road);
    rdBegin(RD_QUADS);
    std::size_t i = 0;
    for (; i < tiles.size() && !stopBefore(i); ++i)
        if (!outside(volume, tiles[i])) roadQuad(tiles[i]);
    rdEnd();
    // The normal and texture coordinate the last tile leaves, even when it
    // was left out.
    rdNormal3f(0, 1, 0);
    rdTexCoord2f(1, 1);
    rdDisable(RD_TEXTURE_2D);
    return i == tiles.size();
}

void drawTrees(const std::vector<Tree>& trees, const ViewVolume& volume) {
    for (std::size_t i = 0; i < trees.size() && !stopBefore(i); ++i) drawTree(trees[i], !outside(volume, trees[i]));
}

}  // namespace

void setViewCulling(bool on) { cullingOn = on; }

void setCityDrawStop(bool (*stop)()) { drawStop = stop; }

void drawRoadTiles(const std::vector<RoadTile>& tiles, TextureId road) {
    drawRoadBatch(tiles, road, currentViewVolume());
}

void drawCity() {
    ViewVolume volume = currentViewVolume();
    if (!drawBuildings(residences, BuildingKind::residence,
                       residenceTextures(texRes0, texRes1, texRes2, texRes3, texRoof), volume))
        return;
    if (!drawBuildings(industries, BuildingKind::industry, industryTextures(texInd0), volume)) return;
    if (!drawBuildings(commerces, BuildingKind::commerce, commerceTextures(texCom0, texCom1, texCom2, texRoof), volume))
        return;
    if (!drawRoadBatch(roads, texRoad, volume)) return;
    drawTrees(trees, volume);
}
