/*
 * Fills the texture handles from a table that pairs each BMP path with the global that receives
 * its name. loadTextures walks the table once, keeping each decoded picture in textureImages and
 * uploading its pixels from there. Until that walk reaches a row, its handle is still 0.
 */
#include "render/textures.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/dib.h"
#include "platform/file_path.h"
#include "render/device.h"

TextureId texRes0 = 0;
TextureId texRes1 = 0;
TextureId texRes2 = 0;
TextureId texRes3 = 0;
TextureId texRoof = 0;
TextureId texCom0 = 0;
TextureId texCom1 = 0;
TextureId texCom2 = 0;
TextureId texInd0 = 0;
TextureId texSky = 0;
TextureId texGrass = 0;
TextureId texRoad = 0;
TextureId texMoon = 0;
TextureId texNight = 0;
TextureId texMessageMoon = 0;

namespace {

struct TextureFile {
    const char* path;
    TextureId* handle;
};

// Load order: each image ends up in the texture generated for its row.
const TextureFile textureFiles[] = {
    {"ArquivosJogo\\res0.bmp", &texRes0},   {"ArquivosJogo\\res1.bmp", &texRes1},
    {"ArquivosJogo\\res2.bmp", &texRes2},   {"ArquivosJogo\\res3.bmp", &texRes3},
    {"ArquivosJogo\\te0.bmp", &texRoof},    {"ArquivosJogo\\co0.bmp", &texCom0},
    {"ArquivosJogo\\co1.bmp", &texCom1},    {"ArquivosJogo\\co2.bmp", &texCom2},
    {"ArquivosJogo\\ind0.bmp", &texInd0},   {"ArquivosJogo\\ceu.bmp", &texSky},
    {"ArquivosJogo\\grama.bmp", &texGrass}, {"ArquivosJogo\\estrada.bmp", &texRoad},
    {"ArquivosJogo\\lua.bmp", &texMoon},    {"ArquivosJogo\\noite.bmp", &texNight},
    {"ArquivosJogo\\Monumo.bmp", &texMessageMoon},
};
// Counted from the table, so a new row also gets its own slot in textureImages and is loaded.
constexpr int textureCount = sizeof textureFiles / sizeof textureFiles[0];

// The decoded pictures stay allocated for the whole run.
RgbImage textureImages[textureCount];

void uploadTexture(const RgbImage& image, TextureId* handle) {
    *handle = rdUploadTexture(image.width, image.height, image.pixels.data());
}

}  // namespace

void loadTextures() {
    for (int i = 0; i < textureCount; ++i) {
        std::optional<RgbImage> image = loadImage(textureFiles[i].path);
        if (!image) {
            // The path is printed as platformPath gives it, not as the table spells it.
            std::fprintf(stderr, "Vilarota: cannot load texture %s\n", platformPath(textureFiles[i].path).c_str());
            std::exit(1);
        }
        // Moved before the upload, so that the pixels are read from the picture that is kept;
        // image is not used after this.
        textureImages[i] = std::move(*image);
        uploadTexture(textureImages[i], textureFiles[i].handle);
    }
}
