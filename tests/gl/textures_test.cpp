// The texture set loaded in the test window from an asset folder written by
// the test: every image in its own texture, read back exactly, with the
// game's texture state; and a missing or broken file ending the game.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "render/textures.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct TextureSlot {
    const char* file;
    TextureId* handle;
};

const TextureSlot slots[] = {
    {"res0.bmp", &texRes0},   {"res1.bmp", &texRes1},   {"res2.bmp", &texRes2},  {"res3.bmp", &texRes3},
    {"te0.bmp", &texRoof},    {"co0.bmp", &texCom0},    {"co1.bmp", &texCom1},   {"co2.bmp", &texCom2},
    {"ind0.bmp", &texInd0},   {"ceu.bmp", &texSky},     {"grama.bmp", &texGrass}, {"estrada.bmp", &texRoad},
    {"lua.bmp", &texMoon},    {"noite.bmp", &texNight}, {"Monumo.bmp", &texMessageMoon},
};
constexpr int slotCount = sizeof slots / sizeof slots[0];

// Picture number i: widths 1 to 5 (mostly not multiples of 4), heights 2 to
// 4, every texel naming its picture, column and row. RGB, bottom row first.
int pictureWidth(int i) { return 1 + i % 5; }
int pictureHeight(int i) { return 2 + i % 3; }

Bytes picture(int i) {
    Bytes rgb;
    for (int y = 0; y < pictureHeight(i); ++y) {
        for (int x = 0; x < pictureWidth(i); ++x) rgb.insert(rgb.end(), {Bytes::value_type(i * 16), Bytes::value_type(x * 40 + 1), Bytes::value_type(y * 60 + 2)});
    }
    return rgb;
}

void put32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(Bytes::value_type(v >> (8 * i)));
}

// A plain 24-bit bottom-up BMP of picture i.
Bytes bmpOf(int i) {
    int width = pictureWidth(i);
    int height = pictureHeight(i);
    size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    Bytes out = {'B', 'M'};
    put32(out, uint32_t(54 + stride * height));
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));
    put32(out, 1 | 24 << 16);  // planes, bits per pixel
    for (int k = 0; k < 6; ++k) put32(out, 0);
    Bytes rgb = picture(i);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
            out.insert(out.end(), {p[2], p[1], p[0]});
        }
        out.resize(out.size() + stride - size_t(width) * 3, 0);
    }
    return out;
}

// Runs in a folder of its own holding ArquivosJogo; the game's handles are
// put back afterwards so other tests keep the textures they loaded.
class TextureSet : public testing::Test {
protected:
    void SetUp() override {
        std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        root = std::filesystem::path(VILAROTA_BINARY_DIR) / ("textures_test_" + test);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "ArquivosJogo");
        for (int i = 0; i < slotCount; ++i) write(slots[i].file, bmpOf(i));
        for (int i = 0; i < slotCount; ++i) saved[i] = *slots[i].handle;
        previousDir = std::filesystem::current_path();
        std::filesystem::current_path(root);
    }

    void TearDown() override {
        std::filesystem::current_path(previousDir);
        for (int i = 0; i < slotCount; ++i) *slots[i].handle = saved[i];
        std::filesystem::remove_all(root);
    }

    void write(const char* file, const Bytes& bytes) {
        std::FILE* f = std::fopen((root / "ArquivosJogo" / file).string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    std::filesystem::path root;
    std::filesystem::path previousDir;
    TextureId saved[slotCount] = {};
};

GLint texParameter(GLenum name) {
    GLint v = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
    return v;
}

GLint levelParameter(GLenum name) {
    GLint v = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &v);
    return v;
}

TEST_F(TextureSet, EachPictureLandsInItsOwnTextureUnchanged) {
    loadTextures();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    std::vector<TextureId> seen;
    for (int i = 0; i < slotCount; ++i) {
        SCOPED_TRACE(slots[i].file);
        TextureId id = *slots[i].handle;
        ASSERT_NE(id, 0u);
        for (TextureId other : seen) EXPECT_NE(id, other);
        seen.push_back(id);
        glBindTexture(GL_TEXTURE_2D, id);
        EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH), pictureWidth(i));
        EXPECT_EQ(levelParameter(GL_TEXTURE_HEIGHT), pictureHeight(i));
        EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
        EXPECT_EQ(texParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
        EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
        Bytes texels(size_t(pictureWidth(i)) * pictureHeight(i) * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        EXPECT_EQ(texels, picture(i));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

struct BrokenAsset {
    const char* file;
    bool remove;  // otherwise overwritten with bytes that are no bitmap
    const char* message;
};

// Ends the child with the status it exits with, skipping the exit-time work
// of the GL driver and the sanitizers' leak scan of the driver's memory.
void exitStraightAway(int status, void*) { _exit(status); }

class TextureSetBroken : public TextureSet, public testing::WithParamInterface<BrokenAsset> {};

TEST_P(TextureSetBroken, EndsTheGameNamingTheFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child gets a window of its own
    const BrokenAsset& b = GetParam();
    if (b.remove) {
        std::filesystem::remove(root / "ArquivosJogo" / b.file);
    } else {
        write(b.file, {'B', 'M', 0, 0});
    }
    EXPECT_EXIT((on_exit(exitStraightAway, nullptr), loadTextures()), testing::ExitedWithCode(1), b.message);
}

void PrintTo(const BrokenAsset& b, std::ostream* os) { *os << b.file; }

INSTANTIATE_TEST_SUITE_P(
    Files, TextureSetBroken,
    testing::Values(
        BrokenAsset{"res0.bmp", true, "^Vilarota: cannot load texture ArquivosJogo/res0\\.bmp\n$"},
        BrokenAsset{"Monumo.bmp", true, "^Vilarota: cannot load texture ArquivosJogo/Monumo\\.bmp\n$"},
        BrokenAsset{"grama.bmp", false,
                    "^Image file conversion error\\.\nVilarota: cannot load texture ArquivosJogo/grama\\.bmp\n$"}));

}  // namespace
