/*
 * Draws the HUD's text: the lines are built from the game state and the car's position, fitted to
 * the window by measured text widths, then drawn one character at a time.
 */
#include "render/hud_draw.h"

#include <string>
#include <vector>

#include "render/device.h"
#include "render/hud_text.h"
#include "render/overlay_draw.h"
#include "render/surface_color.h"
#include "world/game_speed.h"
#include "world/game_state.h"

namespace {
int hudTextWidth(const std::string& text) {
    return rdBitmapLength(TextFont::helvetica18, reinterpret_cast<const unsigned char*>(text.c_str()));
}
}  // namespace

void drawHud(float carX, float carZ, float heading) {
    const float white[4] = {1, 1, 1, 1};
    setUp2D(800, 600);
    rdLineWidth(2);
    setEmissionAndLightColor(white, white);
    rdPushMatrix();
    rdDisable(RD_TEXTURE_2D);
    rdScalef(hudScale, hudScale, hudScale);
    // A bitmap takes the colour current when its raster position is set.
    std::vector<HudLine> lines = hudLines(game, carX, carZ, heading, gameSpeed());
    // Must run before the drawing loop, which takes the positions and text as they stand here.
    fitHudLines(lines, overlayWidth(), overlayHeight(), hudTextWidth);
    for (const HudLine& line : lines) {
        rdColor3fv(line.rgb);
        rdRasterPos2f(line.x, line.y);
        // The cast keeps bytes above 127 from turning negative.
        for (char c : line.text) rdBitmapCharacter(TextFont::helvetica18, static_cast<unsigned char>(c));
    }
    rdPopMatrix();
}
