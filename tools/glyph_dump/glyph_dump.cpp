// Writes freeglut's Helvetica 12 and 18 bitmap fonts, as the installed libglut
// holds them, into a C++ source of render/glyph_fonts.h's tables: the devices
// that draw without GLUT (the recording one, the browser's) then measure and
// draw text exactly as the desktop game does. Runs at build time, with no
// display: the fonts are plain data in the library.
//   glyph_dump OUTPUT.cpp
#include <cstdio>
#include <string>

namespace {

// freeglut's own record of a bitmap font. Each glyph is its advance in
// pixels, then `height` rows of (advance + 7) / 8 bytes, the bottom row first.
struct FreeglutFont {
    const char* name;
    int quantity;
    int height;
    const unsigned char** characters;
    float xorig, yorig;
};

}  // namespace

extern "C" FreeglutFont fgFontHelvetica12, fgFontHelvetica18;

namespace {

void writeFont(std::FILE* out, const char* name, const FreeglutFont& font) {
    std::fprintf(out, "namespace {\nconst unsigned char %sBits[] = {\n", name);
    std::string offsets;
    int offset = 0;
    for (int c = 0; c < 256; ++c) {
        offsets += std::to_string(offset) + (c % 16 == 15 ? ",\n" : ", ");
        const unsigned char* glyph = c < font.quantity ? font.characters[c] : nullptr;
        const int width = glyph ? glyph[0] : 0;
        const int bytes = 1 + font.height * ((width + 7) / 8);
        for (int i = 0; i < bytes; ++i) std::fprintf(out, "%d,", glyph ? glyph[i] : 0);
        std::fprintf(out, "\n");
        offset += bytes;
    }
    std::fprintf(out, "};\nconst int %sOffsets[256] = {\n%s};\n}  // namespace\n", name, offsets.c_str());
    std::fprintf(out, "const GlyphFont %s = {%d, static_cast<float>(%.9g), static_cast<float>(%.9g), %sBits, %sOffsets};\n\n", name, font.height, font.xorig,
                 font.yorig, name, name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: glyph_dump OUTPUT.cpp\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by tools/glyph_dump from the installed libglut; not edited by hand.\n");
    std::fprintf(out, "#include \"render/glyph_fonts.h\"\n\n");
    writeFont(out, "helvetica12Glyphs", fgFontHelvetica12);
    writeFont(out, "helvetica18Glyphs", fgFontHelvetica18);
    return std::fclose(out) == 0 ? 0 : 1;
}
