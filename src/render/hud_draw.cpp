#include "render/hud_draw.h"

#include <GL/freeglut.h>

#include <string>
#include <vector>

#include "render/hud_text.h"
#include "render/overlay_draw.h"
#include "render/surface_color.h"
#include "world/game_speed.h"
#include "world/game_state.h"

namespace {
int hudTextWidth(const std::string& text) {
    return glutBitmapLength(GLUT_BITMAP_HELVETICA_18, reinterpret_cast<const unsigned char*>(text.c_str()));
}
}  // namespace

void drawHud(float carX, float carZ, float heading) {
    const float white[4] = {1, 1, 1, 1};
    setUp2D(800, 600);
    glLineWidth(2);
    setSurfaceColor(white, white);
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    glScalef(hudScale, hudScale, hudScale);
    // A bitmap takes the colour current when its raster position is set.
    std::vector<HudLine> lines = hudLines(game, carX, carZ, heading, gameSpeed());
    fitHudLines(lines, overlayWidth(), overlayHeight(), hudTextWidth);
    for (const HudLine& line : lines) {
        glColor3fv(line.rgb);
        glRasterPos2f(line.x, line.y);
        for (char c : line.text) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, c);
    }
    glPopMatrix();
}
