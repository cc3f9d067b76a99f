/*
 * Lays a flat pixel view over the frame and draws panels and text in it. beginOverlay saves the
 * attributes and both matrices before it changes them and endOverlay restores them, so the two
 * must be called as a pair with the drawing in between. Measuring splits text into glyphs and
 * lines the same way as drawing does, so a measured width fits what is drawn.
 */
#include "render/overlay_draw.h"

#include <algorithm>

#include "render/device.h"
#include "render/latin1_text.h"
#include "world/game_state.h"

// At least 1, so the projection never gets an empty range while the stored size is zero.
int overlayWidth() { return game.windowWidth > 0 ? game.windowWidth : 1; }
int overlayHeight() { return game.windowHeight > 0 ? game.windowHeight : 1; }

void setUp2D(double width, double height) {
    rdMatrixMode(RD_PROJECTION);
    rdLoadIdentity();
    rdOrtho2D(0, width, height, 0);
    rdMatrixMode(RD_MODELVIEW);
    rdLoadIdentity();
    rdDisable(RD_DEPTH_TEST);
    rdDisable(RD_LIGHTING);
}

void beginOverlay() {
    rdPushAllAttrib();
    rdMatrixMode(RD_PROJECTION);
    rdPushMatrix();
    rdMatrixMode(RD_MODELVIEW);
    rdPushMatrix();
    setUp2D(overlayWidth(), overlayHeight());
    rdDisable(RD_TEXTURE_2D);
    rdDisable(RD_FOG);
    rdDisable(RD_CULL_FACE);
    rdEnable(RD_BLEND);
    rdBlendFunc(RD_SRC_ALPHA, RD_ONE_MINUS_SRC_ALPHA);
    rdLineWidth(1);
}

void endOverlay() {
    rdMatrixMode(RD_MODELVIEW);
    rdPopMatrix();
    rdMatrixMode(RD_PROJECTION);
    rdPopMatrix();
    rdPopAllAttrib();
}

void drawPanel(float x, float y, float width, float height) {
    rdColor4f(0, 0, 0, 0.72f);
    rdBegin(RD_QUADS);
    rdVertex2f(x, y);
    rdVertex2f(x + width, y);
    rdVertex2f(x + width, y + height);
    rdVertex2f(x, y + height);
    rdEnd();
}

namespace {
int lineHeightOf(TextFont font) { return font == TextFont::helvetica18 ? overlayLineHeight : overlaySmallLine; }
}  // namespace

void drawOverlayText(float x, float y, const std::string& text, TextFont font, float r, float g, float b) {
    // A bitmap takes the colour current when its raster position is set.
    rdColor4f(r, g, b, 1);
    float lineY = y;
    rdRasterPos2f(x, lineY);
    for (char c : latin1Glyphs(text)) {
        if (c == '\n') {
            lineY += static_cast<float>(lineHeightOf(font));
            // The raster position has moved right with each glyph, so a new line must set x again
            // too.
            rdRasterPos2f(x, lineY);
        } else {
            rdBitmapCharacter(font, static_cast<unsigned char>(c));
        }
    }
}

int overlayTextWidth(const std::string& text, TextFont font) {
    int widest = 0, width = 0;
    for (char c : latin1Glyphs(text)) {
        if (c == '\n') {
            widest = std::max(widest, width);
            width = 0;
        } else {
            width += rdBitmapWidth(font, static_cast<unsigned char>(c));
        }
    }
    // The last line has no newline to close it, so it is compared here.
    return std::max(widest, width);
}
