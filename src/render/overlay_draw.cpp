#include "render/overlay_draw.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>

#include "render/latin1_text.h"
#include "world/game_state.h"

int overlayWidth() { return game.windowWidth > 0 ? game.windowWidth : 1; }
int overlayHeight() { return game.windowHeight > 0 ? game.windowHeight : 1; }

void setUp2D(double width, double height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, width, height, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

void beginOverlay() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    setUp2D(overlayWidth(), overlayHeight());
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1);
}

void endOverlay() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

void drawPanel(float x, float y, float width, float height) {
    glColor4f(0, 0, 0, 0.72f);
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + width, y);
    glVertex2f(x + width, y + height);
    glVertex2f(x, y + height);
    glEnd();
}

namespace {
int lineHeightOf(void* font) { return font == GLUT_BITMAP_HELVETICA_18 ? overlayLineHeight : overlaySmallLine; }
}  // namespace

void drawOverlayText(float x, float y, const std::string& text, void* font, float r, float g, float b) {
    // A bitmap takes the colour current when its raster position is set.
    glColor4f(r, g, b, 1);
    float lineY = y;
    glRasterPos2f(x, lineY);
    for (char c : latin1Glyphs(text)) {
        if (c == '\n') {
            lineY += static_cast<float>(lineHeightOf(font));
            glRasterPos2f(x, lineY);
        } else {
            glutBitmapCharacter(font, static_cast<unsigned char>(c));
        }
    }
}

int overlayTextWidth(const std::string& text, void* font) {
    int widest = 0, width = 0;
    for (char c : latin1Glyphs(text)) {
        if (c == '\n') {
            widest = std::max(widest, width);
            width = 0;
        } else {
            width += glutBitmapWidth(font, static_cast<unsigned char>(c));
        }
    }
    return std::max(widest, width);
}
