#include "render/frame.h"

#include <GL/glu.h>

#include <cmath>

#include "render/camera_setup.h"
#include "render/car_draw.h"
#include "render/city_draw.h"
#include "render/hud_draw.h"
#include "render/overlay_draw.h"
#include "render/overlays.h"
#include "render/scenery_draw.h"
#include "render/surface_color.h"
#include "world/game_state.h"

namespace {

const float kWhite[4] = {1, 1, 1, 1};

bool isNight() { return game.night == 1; }

void clearAndFog() {
    if (isNight()) {
        glClearColor(0, 0, 0.07f, 1);
    } else {
        glClearColor(0, 0, 0.7f, 1);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (isNight()) {
        const float black[4] = {0, 0, 0, 1};
        glEnable(GL_FOG);
        glFogfv(GL_FOG_COLOR, black);
        glFogf(GL_FOG_DENSITY, 0.005f);
        glHint(GL_FOG_HINT, GL_NICEST);
    } else {
        glDisable(GL_FOG);
    }
}

void groundFloor() {
    const float blue[4] = {0, 0, 0.5f, 1};
    setSurfaceColor(blue, blue);
    glBegin(GL_QUADS);
    glVertex3f(-400, -1.1f, 400);
    glVertex3f(400, -1.1f, 400);
    glVertex3f(400, -1.1f, -400);
    glVertex3f(-400, -1.1f, -400);
    glEnd();
}

void grassPlane(TextureId grassTexture) {
    setSurfaceColor(game.groundColor, game.groundColor);
    glBindTexture(GL_TEXTURE_2D, grassTexture);
    glEnable(GL_TEXTURE_2D);
    bool july = game.month == 7;
    if (july) {
        glEnable(GL_FOG);
        glFogfv(GL_FOG_COLOR, kWhite);
        glFogf(GL_FOG_DENSITY, 0.002f);
        glHint(GL_FOG_HINT, GL_NICEST);
    }
    glBegin(GL_QUADS);
    glTexCoord2f(100, 0);
    glVertex3f(-200, -1, 200);
    glTexCoord2f(0, 0);
    glVertex3f(200, -1, 200);
    glTexCoord2f(0, 100);
    glVertex3f(200, -1, -200);
    glTexCoord2f(100, 100);
    glVertex3f(-200, -1, -200);
    glEnd();
    if (july) glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
}

void grid() {
    setSurfaceColor(game.lineColor, game.lineColor);
    glBegin(GL_LINES);
    for (int i = 0; i <= 20; ++i) {
        float z = i * 400 / 20 - 200;
        glVertex3f(-200, -1, z);
        glVertex3f(200, -1, z);
    }
    for (int i = 0; i <= 20; ++i) {
        float x = i * 400 / 20 - 200;
        glVertex3f(x, -1, -200);
        glVertex3f(x, -1, 200);
    }
    glEnd();
}

}  // namespace

void drawSkyBackdrop(TextureId dayTexture, TextureId nightTexture) {
    setUp2D(800, 600);
    glLineWidth(2);
    setSurfaceColor(kWhite, kWhite);

    glBindTexture(GL_TEXTURE_2D, isNight() ? nightTexture : dayTexture);
    glEnable(GL_TEXTURE_2D);
    glPushMatrix();
    glColor3f(0, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(800, 0);
    glTexCoord2f(1, 1);
    glVertex2f(800, 302);
    glTexCoord2f(0, 1);
    glVertex2f(0, 302);
    glEnd();
    glPopMatrix();
}

void drawGround(TextureId grassTexture) {
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    groundFloor();
    grassPlane(grassTexture);
    if (game.linesOn == 1) grid();
    glPopMatrix();
}

void drawMoon() {
    if (!isNight()) return;
    setSurfaceColor(kWhite, kWhite);
    glPushMatrix();
    double drift = game.driftAngle;
    glTranslated(-500 * std::cos(drift), 200, 500 * std::sin(drift));
    glRotatef(game.orbitAngle, 0, 1, 0);
    glBindTexture(GL_TEXTURE_2D, game.messageOn == 1 ? texMessageMoon : texMoon);
    glEnable(GL_TEXTURE_2D);
    GLUquadric* sphere = gluNewQuadric();
    if (sphere) {
        gluQuadricNormals(sphere, GLU_SMOOTH);
        if (game.texturesOn != 0) gluQuadricTexture(sphere, GL_TRUE);
        gluSphere(sphere, 30, 20, 20);
        gluDeleteQuadric(sphere);
    }
    glPopMatrix();
}

void composeFrame() {
    clearAndFog();
    drawSkyBackdrop(texSky, texNight);
    setUpCamera();
    drawGround(texGrass);
    if (game.animationsOn == 1) drawScenery();
    drawCity();
    drawCar();
    drawMoon();
    drawHud(game.car.x, game.car.z, game.car.heading);
    drawOverlays();
}

void drawFrame() {
    composeFrame();
}
