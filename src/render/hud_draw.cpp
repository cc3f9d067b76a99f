#include "render/hud_draw.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include "render/hud_text.h"
#include "render/surface_color.h"
#include "world/game_state.h"

void drawHud(float carX, float carZ, float heading) {
    const float white[4] = {1, 1, 1, 1};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 800, 600, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glLineWidth(2);
    glDisable(GL_LIGHTING);
    setSurfaceColor(white, white);
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    glScalef(hudScale, hudScale, hudScale);
    // A bitmap takes the colour current when its raster position is set.
    for (const HudLine& line : hudLines(game, carX, carZ, heading)) {
        glColor3fv(line.rgb);
        glRasterPos2f(line.x, line.y);
        for (char c : line.text) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, c);
    }
    glPopMatrix();
}
