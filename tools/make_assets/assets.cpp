/*
 * Builds the asset files in memory and saves them to a folder. buildAssets runs the painters,
 * synthesizers and mesh builders, encodes their results and pairs each with a file name: textures
 * first, then sounds, then models. writeAssets takes that finished list, so no file is opened
 * until every asset has been built.
 */
#include "assets.h"

#include <cstdio>
#include <filesystem>

#include "models.h"
#include "sounds.h"
#include "textures.h"

namespace assets {

namespace {

std::vector<uint8_t> textBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

const std::vector<TextureAsset>& textureAssets() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The lambdas fix the variant number for painters that take one.
    static const std::vector<TextureAsset> list = {
        {"res0.bmp", [] { return paintResidence(0); }},
        {"res1.bmp", [] { return paintResidence(1); }},
        {"res2.bmp", [] { return paintResidence(2); }},
        {"res3.bmp", [] { return paintResidence(3); }},
        {"te0.bmp", paintRoof},
        {"co0.bmp", [] { return paintCommerce(0); }},
        {"co1.bmp", [] { return paintCommerce(1); }},
        {"co2.bmp", [] { return paintCommerce(2); }},
        {"ind0.bmp", paintIndustry},
        {"ceu.bmp", paintDaySky},
        {"grama.bmp", paintGrass},
        {"estrada.bmp", paintRoad},
        {"lua.bmp", paintMoon},
        {"noite.bmp", paintNightSky},
        {"Monumo.bmp", paintMessageMoon},
    };
    return list;
}

std::vector<AssetFile> buildAssets() {
    std::vector<AssetFile> files;
    for (const TextureAsset& t : textureAssets()) files.push_back({t.file, encodeBmp(t.paint())});
    for (const SoundAsset& s : soundAssets()) files.push_back({s.file, encodeWav(s.synthesize())});
    for (const ModelAsset& m : modelAssets()) {
        // One mesh feeds both encoders, so the OBJ and its MTL come from the same data.
        const Mesh mesh = m.build();
        files.push_back({m.objFile, textBytes(encodeObj(mesh, m.mtlFile))});
        files.push_back({m.mtlFile, textBytes(encodeMtl(mesh))});
    }
    return files;
}

bool writeAssets(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // The folder check decides, not the error from creating it.
    if (!std::filesystem::is_directory(dir, error)) return false;
    for (const AssetFile& f : buildAssets()) {
        const std::string path = dir + "/" + f.name;
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) return false;
        const bool ok = std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) == f.bytes.size();
        // Closes before testing ok, so a short write still releases the stream; buffered data can
        // also fail at the close.
        if (std::fclose(out) != 0 || !ok) return false;
    }
    return true;
}

}  // namespace assets
