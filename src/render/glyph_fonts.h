// The two bitmap fonts of the game's text (freeglut's Helvetica 12 and 18) as
// plain data, written at build time from the installed libglut: what a device
// without GLUT needs to measure and draw text exactly as the desktop does.
#pragma once
#include "render/device.h"

struct GlyphFont {
    int height;          // rows of every glyph
    float xorig, yorig;  // the glyph's origin inside its bitmap
    const unsigned char* bits;  // each glyph: its advance, then its rows bottom first
    const int* offsets;         // where each of the 256 glyphs starts in `bits`
};

extern const GlyphFont helvetica12Glyphs;
extern const GlyphFont helvetica18Glyphs;

const GlyphFont& glyphFont(TextFont font);
// The advance of one character in pixels (0 for the character 0, as GLUT).
int glyphAdvance(TextFont font, unsigned char c);
// One glyph's rows: `height` rows of (advance + 7) / 8 bytes, bottom first.
const unsigned char* glyphRows(TextFont font, unsigned char c);
