// The fonts written at build time for the devices without GLUT measure every
// character as freeglut's own fonts do.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "render/glyph_fonts.h"

namespace {

TEST(GlyphFonts, EveryCharacterAdvancesAsInFreeglut) {
    const struct {
        TextFont font;
        void* glut;
    } fonts[] = {{TextFont::helvetica12, GLUT_BITMAP_HELVETICA_12}, {TextFont::helvetica18, GLUT_BITMAP_HELVETICA_18}};
    for (const auto& f : fonts) {
        for (int c = 0; c < 256; ++c) {
            EXPECT_EQ(glyphAdvance(f.font, static_cast<unsigned char>(c)), glutBitmapWidth(f.glut, c)) << c;
        }
        EXPECT_EQ(glyphFont(f.font).height, glutBitmapHeight(f.glut));
    }
}

}  // namespace
