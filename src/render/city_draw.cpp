#include "render/city_draw.h"

#include <GL/gl.h>

#include "render/city_colors.h"
#include "render/glut_shapes.h"
#include "render/surface_color.h"
#include "render/view_volume.h"
#include "world/game_state.h"

namespace {

bool isNight() { return game.night == 1; }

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
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 1); glVertex3f(x + 1, top, z + 1);
    glTexCoord2f(1, 1); glVertex3f(x - 1, top, z + 1);
    glTexCoord2f(1, 0); glVertex3f(x - 1, -1, z + 1);
    glTexCoord2f(0, 0); glVertex3f(x + 1, -1, z + 1);
    glEnd();
    glBegin(GL_QUADS);
    glNormal3f(0, 0, -1);
    glTexCoord2f(1, 1); glVertex3f(x + 1, top, z - 1);
    glTexCoord2f(1, 0); glVertex3f(x + 1, -1, z - 1);
    glTexCoord2f(0, 0); glVertex3f(x - 1, -1, z - 1);
    glTexCoord2f(0, 1); glVertex3f(x - 1, top, z - 1);
    glEnd();
    glBegin(GL_QUADS);
    glNormal3f(-1, 0, 0);
    glTexCoord2f(1, 1); glVertex3f(x - 1, top, z + 1);
    glTexCoord2f(0, 1); glVertex3f(x - 1, top, z - 1);
    glTexCoord2f(0, 0); glVertex3f(x - 1, -1, z - 1);
    glTexCoord2f(1, 0); glVertex3f(x - 1, -1, z + 1);
    glEnd();
    glBegin(GL_QUADS);
    glNormal3f(1, 0, 0);
    glTexCoord2f(0, 1); glVertex3f(x + 1, top, z + 1);
    glTexCoord2f(0, 0); glVertex3f(x + 1, -1, z + 1);
    glTexCoord2f(1, 0); glVertex3f(x + 1, -1, z - 1);
    glTexCoord2f(1, 1); glVertex3f(x + 1, top, z - 1);
    glEnd();
}

void roofAndFloor(float x, float z, float top) {
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    glTexCoord2f(0, 1); glVertex3f(x - 1, top, z - 1);
    glTexCoord2f(0, 0); glVertex3f(x - 1, top, z + 1);
    glTexCoord2f(1, 0); glVertex3f(x + 1, top, z + 1);
    glTexCoord2f(1, 1); glVertex3f(x + 1, top, z - 1);
    glEnd();
    glBegin(GL_QUADS);
    glNormal3f(0, -1, 0);
    glVertex3f(x - 1, -1, z - 1);
    glVertex3f(x + 1, -1, z - 1);
    glVertex3f(x + 1, -1, z + 1);
    glVertex3f(x - 1, -1, z + 1);
    glEnd();
}

void drawBuilding(const Building& b, BuildingKind kind, const KindTextures& textures) {
    BuildingColors colors = buildingColors(kind, isNight());
    const float* untextured = &colors.untextured.r;
    glPushMatrix();
    if (b.built == 0) {
        setSurfaceColor(untextured, untextured);
        glTranslatef(b.x, b.y, b.z);
        drawWireCube(2);
    } else if (b.built == 1) {
        bool textured = game.texturesOn == 1;
        if (textured) {
            setSurfaceColor(&colors.walls.r, &colors.walls.r);
            glBindTexture(GL_TEXTURE_2D, wallFor(wallTexture(kind, b.height), textures));
            glEnable(GL_TEXTURE_2D);
        } else {
            setSurfaceColor(untextured, untextured);
        }
        float top = b.height - 1;
        walls(b.x, b.z, top);
        glDisable(GL_TEXTURE_2D);
        if (textured) {
            switch (roofStyle(kind, b.height)) {
                case RoofStyle::texture:
                    glBindTexture(GL_TEXTURE_2D, textures.roof);
                    glEnable(GL_TEXTURE_2D);
                    break;
                case RoofStyle::light: setSurfaceColor(&colors.lightRoof.r, &colors.lightRoof.r); break;
                case RoofStyle::dark: setSurfaceColor(&colors.darkRoof.r, &colors.darkRoof.r); break;
            }
        }
        roofAndFloor(b.x, b.z, top);
    }
    glPopMatrix();
}

// Full emission and a black light: roads look the same by day and at night,
// textured whatever the texture switch says.
void roadState(TextureId road) {
    const float white[4] = {1, 1, 1, 1};
    const float black[4] = {0, 0, 0, 1};
    glDisable(GL_TEXTURE_2D);
    setSurfaceColor(white, black);
    glBindTexture(GL_TEXTURE_2D, road);
    glEnable(GL_TEXTURE_2D);
}

void roadQuad(const RoadTile& tile) {
    const float(*c)[2] = tile.corners;
    glNormal3f(0, 1, 0);
    glTexCoord2f(0, 1); glVertex3f(c[0][0], tile.y, c[0][1]);
    glTexCoord2f(0, 0); glVertex3f(c[1][0], tile.y, c[1][1]);
    glTexCoord2f(1, 0); glVertex3f(c[2][0], tile.y, c[2][1]);
    glTexCoord2f(1, 1); glVertex3f(c[3][0], tile.y, c[3][1]);
}

}  // namespace

void drawResidence(const Building& b, TextureId res0, TextureId res1, TextureId res2, TextureId res3,
                   TextureId roof) {
    drawBuilding(b, BuildingKind::residence, {{res0, res1, res2, res3}, roof});
}

void drawIndustry(const Building& b, TextureId ind0) {
    drawBuilding(b, BuildingKind::industry, {{ind0, ind0, ind0, ind0}, 0});
}

void drawCommerce(const Building& b, TextureId com0, TextureId com1, TextureId com2, TextureId roof) {
    drawBuilding(b, BuildingKind::commerce, {{com0, com1, com2, com2}, roof});
}

void drawRoadTile(const RoadTile& tile, TextureId road) {
    glPushMatrix();
    roadState(road);
    glBegin(GL_QUADS);
    roadQuad(tile);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

void drawRoadTiles(const std::vector<RoadTile>& tiles, TextureId road) {
    if (tiles.empty()) return;
    roadState(road);
    glBegin(GL_QUADS);
    for (const RoadTile& tile : tiles) roadQuad(tile);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

namespace {

// A tree reaches from the cone's foot at y = -1 to the crown's top below
// y = 0.75, and no more than 0.35 to the side: a sphere of radius 1 about
// (x, -0.15, z) holds it, and 1.5 leaves room to spare.
constexpr float treeCentreY = -0.15f;
constexpr float treeRadius = 1.5f;

void treeColors(const Tree& tree, Rgba* crown, Rgba* trunk) {
    *crown = treeCrownColor(game.month, isNight(), tree.x, tree.z);
    *trunk = treeTrunkColor(isNight());
}

}  // namespace

void drawTree(const Tree& tree) {
    Rgba crown, trunk;
    treeColors(tree, &crown, &trunk);
    setSurfaceColor(&crown.r, &crown.r);
    glPushMatrix();
    glTranslatef(tree.x, 0.2f, tree.z);
    glScalef(0.2f, 0.3f, 0.2f);
    drawSolidDodecahedron();
    glPopMatrix();
    setSurfaceColor(&trunk.r, &trunk.r);
    glPushMatrix();
    glTranslatef(tree.x, -1, tree.z);
    glRotatef(270, 1, 0, 0);
    drawSolidCone(0.1, 1, 10, 10);
    glPopMatrix();
}

void drawTrees(const std::vector<Tree>& trees) {
    float projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    ViewVolume volume = viewVolumeOf(projection, modelview);
    for (const Tree& tree : trees) {
        if (!sphereOutside(volume, tree.x, treeCentreY, tree.z, treeRadius)) {
            drawTree(tree);
            continue;
        }
        // Nothing of it shows; only its colours carry on to what follows.
        Rgba crown, trunk;
        treeColors(tree, &crown, &trunk);
        setSurfaceColor(&crown.r, &crown.r);
        setSurfaceColor(&trunk.r, &trunk.r);
    }
}

void drawCity() {
    for (const Building& b : residences) drawResidence(b, texRes0, texRes1, texRes2, texRes3, texRoof);
    for (const Building& b : industries) drawIndustry(b, texInd0);
    for (const Building& b : commerces) drawCommerce(b, texCom0, texCom1, texCom2, texRoof);
    drawRoadTiles(roads, texRoad);
    drawTrees(trees);
}
