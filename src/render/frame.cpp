/*
 * Clears the buffers, paints the sky in a 2D layout, then sets up the camera and draws the world,
 * with the HUD and overlays last. The pieces share the device's state, so the order of calls
 * matters and each piece sets the colours and texturing it relies on. The night flag picks the
 * clear colour, the fog and the sky texture, and decides whether the moon appears.
 */
#include "render/frame.h"

#include <cmath>

#include "render/camera_setup.h"
#include "render/car_draw.h"
#include "render/city_draw.h"
#include "render/device.h"
#include "render/hud_draw.h"
#include "render/overlay_draw.h"
#include "render/overlays.h"
#include "render/scenery_draw.h"
#include "render/surface_color.h"
#include "world/game_state.h"

namespace {

const float kWhite[4] = {1, 1, 1, 1};

bool isNight() { return game.night; }

// The device keeps its fog setting from one frame to the next, so the day branch has to switch off
// what a night frame switched on.
void clearAndFog() {
    if (isNight()) {
        rdClearColor(0, 0, 0.07f, 1);
    } else {
        rdClearColor(0, 0, 0.7f, 1);
    }
    rdClear(RD_COLOR_BUFFER_BIT | RD_DEPTH_BUFFER_BIT);
    if (isNight()) {
        const float black[4] = {0, 0, 0, 1};
        rdEnable(RD_FOG);
        rdFogfv(RD_FOG_COLOR, black);
        rdFogf(RD_FOG_DENSITY, 0.005f);
        rdHint(RD_FOG_HINT, RD_NICEST);
    } else {
        rdDisable(RD_FOG);
    }
}

// This quad reaches 400 units out while the grass stops at 200, so it shows as a border around the
// grass. Lying 0.1 lower keeps the two surfaces from sharing a depth.
void groundFloor() {
    const float blue[4] = {0, 0, 0.5f, 1};
    setEmissionAndLightColor(blue, blue);
    rdBegin(RD_QUADS);
    rdVertex3f(-400, -1.1f, 400);
    rdVertex3f(400, -1.1f, 400);
    rdVertex3f(400, -1.1f, -400);
    rdVertex3f(-400, -1.1f, -400);
    rdEnd();
}

void grassPlane(TextureId grassTexture) {
    setEmissionAndLightColor(game.groundColor, game.groundColor);
    rdBindTexture(grassTexture);
    rdEnable(RD_TEXTURE_2D);
    bool july = game.month == 7;
    if (july) {
        rdEnable(RD_FOG);
        rdFogfv(RD_FOG_COLOR, kWhite);
        rdFogf(RD_FOG_DENSITY, 0.002f);
        rdHint(RD_FOG_HINT, RD_NICEST);
    }
    // Texture coordinates run from 0 to 100 over 400 units, so one texture unit covers 4 units of
    // ground.
    rdBegin(RD_QUADS);
    rdTexCoord2f(100, 0);
    rdVertex3f(-200, -1, 200);
    rdTexCoord2f(0, 0);
    rdVertex3f(200, -1, 200);
    rdTexCoord2f(0, 100);
    rdVertex3f(200, -1, -200);
    rdTexCoord2f(100, 100);
    rdVertex3f(-200, -1, -200);
    rdEnd();
    if (july) rdDisable(RD_FOG);
    rdDisable(RD_TEXTURE_2D);
}

void grid() {
    setEmissionAndLightColor(game.lineColor, game.lineColor);
    rdBegin(RD_LINES);
    for (int i = 0; i <= 20; ++i) {
        // The product comes before the integer division, so the spacing is exactly 20: i = 0 gives
        // -200, 1 gives -180 and 20 gives 200.
        float z = i * 400 / 20 - 200;
        rdVertex3f(-200, -1, z);
        rdVertex3f(200, -1, z);
    }
    for (int i = 0; i <= 20; ++i) {
        float x = i * 400 / 20 - 200;
        rdVertex3f(x, -1, -200);
        rdVertex3f(x, -1, 200);
    }
    rdEnd();
}

}  // namespace

void drawSkyBackdrop(TextureId dayTexture, TextureId nightTexture) {
    setUp2D(800, 600);
    rdLineWidth(2);
    setEmissionAndLightColor(kWhite, kWhite);

    rdBindTexture(isNight() ? nightTexture : dayTexture);
    rdEnable(RD_TEXTURE_2D);
    rdPushMatrix();
    rdColor3f(0, 1, 1);
    rdBegin(RD_QUADS);
    rdTexCoord2f(0, 0);
    rdVertex2f(0, 0);
    rdTexCoord2f(1, 0);
    rdVertex2f(800, 0);
    rdTexCoord2f(1, 1);
    rdVertex2f(800, 302);
    rdTexCoord2f(0, 1);
    rdVertex2f(0, 302);
    rdEnd();
    rdPopMatrix();
}

void drawGround(TextureId grassTexture) {
    rdPushMatrix();
    // drawSkyBackdrop returns with texturing on, while the floor is a plain colour.
    rdDisable(RD_TEXTURE_2D);
    groundFloor();
    grassPlane(grassTexture);
    if (game.linesOn) grid();
    rdPopMatrix();
}

void drawMoon() {
    if (!isNight()) return;
    setEmissionAndLightColor(kWhite, kWhite);
    rdPushMatrix();
    double drift = game.driftAngle;
    // The angle is in radians: 0 puts the moon at x -500, z 0, and a quarter turn at x 0, z 500,
    // at a constant height of 200.
    rdTranslated(-500 * std::cos(drift), 200, 500 * std::sin(drift));
    rdRotatef(game.orbitAngle, 0, 1, 0);
    rdBindTexture(game.messageOn ? texMessageMoon : texMoon);
    rdEnable(RD_TEXTURE_2D);
    rdSphere(30, 20, 20, game.texturesOn);
    rdPopMatrix();
}

void composeFrame() {
    clearAndFog();
    drawSkyBackdrop(texSky, texNight);
    setUpCamera();
    drawGround(texGrass);
    if (game.animationsOn) drawScenery();
    drawCity();
    drawCar();
    drawMoon();
    drawHud(game.car.x, game.car.z, game.car.heading);
    drawOverlays();
}
