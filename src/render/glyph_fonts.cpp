/*
 * Looks up a character's advance and bitmap rows in a font's packed bytes, where the advance comes
 * first and the rows follow.
 */
#include "render/glyph_fonts.h"

const GlyphFont& glyphFont(TextFont font) {
    return font == TextFont::helvetica18 ? helvetica18Glyphs : helvetica12Glyphs;
}

int glyphAdvance(TextFont font, unsigned char c) {
    if (c == 0) return 0;
    const GlyphFont& f = glyphFont(font);
    return f.bits[f.offsets[c]];
}

const unsigned char* glyphRows(TextFont font, unsigned char c) {
    const GlyphFont& f = glyphFont(font);
    return f.bits + f.offsets[c] + 1;
}
