// The committed asset folder must be exactly what tools/make_assets writes,
// and every file must be one the game's loaders read as intended: BMP and WAV
// headers that agree with their data, OBJ/MTL text in the reader's grammar,
// closed models whose faces wind outwards.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets.h"
#include "font.h"
#include "image.h"

// The generator is compiled into this test directly: core_tests links only the
// game's libraries.

namespace {

namespace fs = std::filesystem;

const fs::path kAssetDir = fs::path(VILAROTA_SOURCE_DIR) / "ArquivosJogo";

std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + size_t(i)];
    return v;
}

const std::vector<std::string> kBmpFiles = {"res0.bmp", "res1.bmp", "res2.bmp", "res3.bmp", "te0.bmp",
                                            "co0.bmp",  "co1.bmp",  "co2.bmp",  "ind0.bmp", "ceu.bmp",
                                            "grama.bmp", "estrada.bmp", "lua.bmp", "noite.bmp", "Monumo.bmp"};

// ---------------------------------------------------------------------------
// The folder as a whole.

TEST(AssetFolder, HoldsExactlyTheGameFiles) {
    std::set<std::string> expected(kBmpFiles.begin(), kBmpFiles.end());
    for (const char* f : {"mus.wav", "car.wav", "construir.wav", "destruir.wav", "F15.obj", "F15.mtl",
                          "dolphins.obj", "dolphins.mtl"})
        expected.insert(f);
    ASSERT_EQ(expected.size(), 23u);
    std::set<std::string> present;
    uintmax_t total = 0;
    for (const auto& e : fs::directory_iterator(kAssetDir)) {
        present.insert(e.path().filename().string());
        total += e.file_size();
    }
    EXPECT_EQ(present, expected);
    EXPECT_LT(total, 6u * 1024u * 1024u);  // about 5 MB, 3 MB of it the two 1024 by 512 skies
}

// Written into a folder that does not exist yet: the generator makes it,
// parents and all.
TEST(AssetFolder, RegeneratesByteForByteIntoANewFolder) {
    char pattern[] = "/tmp/vilarota_assets_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    const fs::path dir = root / "new" / "ArquivosJogo";
    ASSERT_TRUE(assets::writeAssets(dir.string()));
    size_t written = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        ++written;
        const std::string name = e.path().filename().string();
        const std::vector<uint8_t> fresh = readFile(e.path());
        const std::vector<uint8_t> committed = readFile(kAssetDir / name);
        EXPECT_EQ(fresh.size(), committed.size()) << name;
        EXPECT_TRUE(fresh == committed) << name << " differs from the committed file";
    }
    EXPECT_EQ(written, 23u);
    fs::remove_all(root);
}

// A folder that can't be made (a file stands in its path) is a failure, not a crash.
TEST(AssetFolder, WriteFailsUnderAFile) {
    char pattern[] = "/tmp/vilarota_assets_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    std::ofstream(root / "file") << "not a folder";
    EXPECT_FALSE(assets::writeAssets((root / "file" / "ArquivosJogo").string()));
    fs::remove_all(root);
}

// ---------------------------------------------------------------------------
// Textures.

bool powerOfTwoInRange(uint32_t v) { return v >= 64 && v <= 1024 && (v & (v - 1)) == 0; }

class AssetBmp : public ::testing::TestWithParam<std::string> {};

TEST_P(AssetBmp, HeaderAgreesWithData) {
    const std::vector<uint8_t> b = readFile(kAssetDir / GetParam());
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le(b, 2, 4), b.size());
    EXPECT_EQ(le(b, 10, 4), 54u);   // pixels right after the two headers
    EXPECT_EQ(le(b, 14, 4), 40u);   // BITMAPINFOHEADER
    const uint32_t w = le(b, 18, 4), h = le(b, 22, 4);
    EXPECT_TRUE(powerOfTwoInRange(w)) << w;
    EXPECT_TRUE(powerOfTwoInRange(h)) << h;  // also rules out a negative (top-down) height
    EXPECT_EQ(le(b, 26, 2), 1u);
    EXPECT_EQ(le(b, 28, 2), 24u);
    EXPECT_EQ(le(b, 30, 4), 0u);    // BI_RGB
    const uint32_t row = (w * 3 + 3) & ~3u;
    EXPECT_EQ(le(b, 34, 4), row * h);
    EXPECT_EQ(b.size(), 54u + size_t(row) * h);
    EXPECT_EQ(le(b, 46, 4), 0u);    // no colour table
}

// A picture, not a flat fill: many distinct colours.
TEST_P(AssetBmp, IsAPicture) {
    const std::vector<uint8_t> b = readFile(kAssetDir / GetParam());
    ASSERT_GT(b.size(), 54u);
    std::set<uint32_t> colours;
    for (size_t i = 54; i + 2 < b.size(); i += 3) colours.insert(le(b, i, 3));
    EXPECT_GT(colours.size(), 50u);
}

INSTANTIATE_TEST_SUITE_P(Textures, AssetBmp, ::testing::ValuesIn(kBmpFiles),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

// Grass repeats a hundred times across the ground: opposite edges must match up
// about as well as neighbouring rows and columns inside the picture.
TEST(AssetBmpGrass, TilesSeamlessly) {
    const std::vector<uint8_t> b = readFile(kAssetDir / "grama.bmp");
    ASSERT_GE(b.size(), 54u);
    const int w = int(le(b, 18, 4)), h = int(le(b, 22, 4));
    ASSERT_EQ(b.size(), 54u + size_t(w) * size_t(h) * 3);
    auto green = [&](int x, int y) { return int(b[54 + (size_t(y) * w + size_t(x)) * 3 + 1]); };
    auto meanStep = [&](int x0, int y0, int x1, int y1, bool vertical) {
        double sum = 0;
        const int n = vertical ? w : h;
        for (int i = 0; i < n; ++i)
            sum += vertical ? std::abs(green(i, y0) - green(i, y1)) : std::abs(green(x0, i) - green(x1, i));
        return sum / n;
    };
    EXPECT_LT(meanStep(0, 0, 0, h - 1, true), 2.0 * meanStep(0, h / 2, 0, h / 2 - 1, true) + 4);
    EXPECT_LT(meanStep(0, 0, w - 1, 0, false), 2.0 * meanStep(w / 2, 0, w / 2 - 1, 0, false) + 4);
}

// The backdrop spreads a sky over 800 by 302 pixels of the game's window with
// nearest filtering: at 1024 by 512 a texel is smaller than a pixel, so cloud
// edges do not stair-step and stars stay dots.
TEST(AssetBmpSky, ResolvesFinerThanTheWindow) {
    for (const char* file : {"ceu.bmp", "noite.bmp"}) {
        const std::vector<uint8_t> b = readFile(kAssetDir / file);
        ASSERT_GE(b.size(), 54u) << file;
        EXPECT_EQ(le(b, 18, 4), 1024u) << file;
        EXPECT_EQ(le(b, 22, 4), 512u) << file;
    }
}

// The game lays facades on the walls facing +z (the ones the camera sees at
// the start) and -z with texture s running from right to left as seen from
// outside, so a shop's sign reads right there only if the texture holds its
// lettering mirrored. Seen on such a wall, the sign's ink must be exactly the
// word in the generator's font.
struct SignCase {
    const char* file;
    const char* word;
    std::array<uint8_t, 3> ink;  // red, green, blue
};

class AssetSign : public ::testing::TestWithParam<SignCase> {};

using Texels = std::set<std::pair<int, int>>;  // (x, y), y from the bottom

// Moves a set of texels so that its lowest x and lowest y are 0.
Texels atOrigin(const Texels& t) {
    int x0 = INT_MAX, y0 = INT_MAX;
    for (const auto& [x, y] : t) x0 = std::min(x0, x), y0 = std::min(y0, y);
    Texels out;
    for (const auto& [x, y] : t) out.insert({x - x0, y - y0});
    return out;
}

TEST_P(AssetSign, ReadsRightOnTheWallsFacingTheStartView) {
    const SignCase& c = GetParam();
    const std::vector<uint8_t> b = readFile(kAssetDir / c.file);
    ASSERT_GE(b.size(), 54u);
    const int w = int(le(b, 18, 4)), h = int(le(b, 22, 4));
    const size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
    ASSERT_EQ(b.size(), 54u + row * size_t(h));
    Texels seen;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = 54 + size_t(y) * row + size_t(x) * 3;  // blue, green, red
            if (b[at + 2] == c.ink[0] && b[at + 1] == c.ink[1] && b[at] == c.ink[2]) seen.insert({w - 1 - x, y});
        }
    ASSERT_FALSE(seen.empty()) << "no lettering in " << c.file;

    assets::Image upright = assets::makeImage(assets::textWidth(c.word, 2), 2 * assets::kGlyphHeight, {0, 0, 0});
    assets::drawText(upright, 0, 0, c.word, 2, {255, 255, 255});
    Texels expected;
    for (int y = 0; y < upright.height; ++y)
        for (int x = 0; x < upright.width; ++x)
            if (assets::pixelAt(upright, x, y).r > 0) expected.insert({x, y});
    EXPECT_TRUE(atOrigin(seen) == atOrigin(expected)) << c.file << " does not read \"" << c.word << "\"";
}

INSTANTIATE_TEST_SUITE_P(Shops, AssetSign,
                         ::testing::Values(SignCase{"co0.bmp", "LOJA", {255, 250, 230}},
                                           SignCase{"co1.bmp", "MERCADO", {255, 250, 230}},
                                           SignCase{"co2.bmp", "SHOPPING", {255, 255, 255}}),
                         [](const auto& info) {
                             const std::string f = info.param.file;
                             return f.substr(0, f.find('.'));
                         });

// ---------------------------------------------------------------------------
// Sounds.

struct WavCase {
    const char* file;
    double minSeconds;
    double maxSeconds;
    bool loops;
};

class AssetWav : public ::testing::TestWithParam<WavCase> {
protected:
    void SetUp() override { bytes = readFile(kAssetDir / GetParam().file); }
    int16_t sample(size_t i) const { return int16_t(le(bytes, 44 + 2 * i, 2)); }
    std::vector<uint8_t> bytes;
};

TEST_P(AssetWav, HeaderAgreesWithData) {
    const std::vector<uint8_t>& b = bytes;
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(le(b, 4, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le(b, 16, 4), 16u);
    EXPECT_EQ(le(b, 20, 2), 1u);      // PCM
    EXPECT_EQ(le(b, 22, 2), 1u);      // mono
    EXPECT_EQ(le(b, 24, 4), 22050u);
    EXPECT_EQ(le(b, 28, 4), 44100u);  // byte rate
    EXPECT_EQ(le(b, 32, 2), 2u);      // block align
    EXPECT_EQ(le(b, 34, 2), 16u);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(le(b, 40, 4), b.size() - 44);
    const double seconds = (b.size() - 44) / 2 / 22050.0;
    EXPECT_GE(seconds, GetParam().minSeconds);
    EXPECT_LE(seconds, GetParam().maxSeconds);
}

// Audible, and with headroom: never at full scale.
TEST_P(AssetWav, LevelIsAudibleWithoutClipping) {
    ASSERT_GT(bytes.size(), 44u);
    int peak = 0;
    for (size_t i = 0; i < (bytes.size() - 44) / 2; ++i) peak = std::max(peak, std::abs(int(sample(i))));
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32000);
}

// A loop's last sample leads into its first as smoothly as neighbouring samples
// do anywhere inside it; a one-shot cue starts and ends near silence.
TEST_P(AssetWav, EndsJoinWithoutAClick) {
    ASSERT_GT(bytes.size(), 48u);
    const size_t n = (bytes.size() - 44) / 2;
    int largestStep = 0;
    for (size_t i = 1; i < n; ++i) largestStep = std::max(largestStep, std::abs(sample(i) - sample(i - 1)));
    if (GetParam().loops) {
        EXPECT_LE(std::abs(sample(0) - sample(n - 1)), largestStep);
    } else {
        EXPECT_LT(std::abs(int(sample(n - 1))), 200);
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, AssetWav,
                         ::testing::Values(WavCase{"mus.wav", 8.0, 30.0, true}, WavCase{"car.wav", 0.5, 5.0, true},
                                           WavCase{"construir.wav", 0.3, 1.5, false},
                                           WavCase{"destruir.wav", 0.3, 2.0, false}),
                         [](const auto& info) {
                             const std::string f = info.param.file;
                             return f.substr(0, f.find('.'));
                         });

// ---------------------------------------------------------------------------
// Models.

struct ParsedModel {
    std::vector<std::array<double, 3>> vertices;
    std::vector<std::array<int, 3>> triangles;  // 1-based, as in the file
    std::string library;
    std::set<std::string> usedMaterials;
    std::vector<std::string> problems;
};

std::vector<std::string> lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Calls `statement` with the keyword, the rest of the line and its place for
// every line that is not blank or a comment; long lines are problems anywhere.
template <typename Statement>
void forEachStatement(const fs::path& p, std::vector<std::string>& problems, Statement statement) {
    int lineNo = 0;
    for (const std::string& line : lines(p)) {
        ++lineNo;
        const std::string where = p.filename().string() + ":" + std::to_string(lineNo);
        if (line.size() > 127) problems.push_back(where + " longer than 127 characters");
        std::istringstream in(line);
        std::string key;
        if (!(in >> key) || key[0] == '#') continue;
        statement(key, in, where, line);
    }
}

ParsedModel parseObj(const fs::path& p) {
    ParsedModel m;
    forEachStatement(p, m.problems, [&](const std::string& key, std::istringstream& in,
                                        const std::string& where, const std::string& line) {
        if (key == "v") {
            std::array<double, 3> v{};
            if (!(in >> v[0] >> v[1] >> v[2])) m.problems.push_back(where + " short vertex");
            m.vertices.push_back(v);
        } else if (key == "f") {
            std::vector<int> idx;
            for (std::string tok; in >> tok;) {
                if (tok.find('/') != std::string::npos) m.problems.push_back(where + " face format other than plain indices");
                idx.push_back(std::atoi(tok.c_str()));
            }
            if (idx.size() != 3) m.problems.push_back(where + " face is not a triangle");
            else m.triangles.push_back({idx[0], idx[1], idx[2]});
        } else if (key == "g") {
            if (line.size() < 3 || line[1] != ' ') m.problems.push_back(where + " group without a name");
        } else if (key == "usemtl") {
            std::string name;
            in >> name;
            m.usedMaterials.insert(name);
        } else if (key == "mtllib") {
            in >> m.library;
        } else if (key != "vn" && key != "vt") {
            m.problems.push_back(where + " statement the reader does not accept: " + key);
        }
    });
    return m;
}

struct Materials {
    std::set<std::string> names;
    std::vector<std::string> problems;
};

Materials parseMtl(const fs::path& p) {
    Materials m;
    forEachStatement(p, m.problems, [&](const std::string& key, std::istringstream& in,
                                        const std::string& where, const std::string&) {
        if (key == "newmtl") {
            std::string name;
            in >> name;
            m.names.insert(name);
        } else if (key == "Kd" || key == "Ka" || key == "Ks") {
            double r = -1, g = -1, b = -1;
            in >> r >> g >> b;
            if (r < 0 || r > 1 || g < 0 || g > 1 || b < 0 || b > 1) m.problems.push_back(where + " colour outside 0..1");
        } else if (key == "Ns") {
            double ns = -1;
            in >> ns;
            if (ns < 0 || ns > 1000) m.problems.push_back(where + " Ns outside 0..1000");
        } else {
            m.problems.push_back(where + " statement the reader does not use: " + key);
        }
    });
    return m;
}

struct ModelCase {
    const char* obj;
    int noseAxis;      // 0 x, 1 y, 2 z
    double noseSign;   // the nose is at the +1 or -1 end of that axis
};

class AssetModel : public ::testing::TestWithParam<ModelCase> {
protected:
    void SetUp() override { model = parseObj(kAssetDir / GetParam().obj); }
    ParsedModel model;
};

TEST_P(AssetModel, UsesOnlyTheReadersGrammar) {
    EXPECT_TRUE(model.problems.empty()) << model.problems.front();
    ASSERT_FALSE(model.library.empty());
    ASSERT_TRUE(fs::exists(kAssetDir / model.library)) << model.library;
    const Materials mtl = parseMtl(kAssetDir / model.library);
    EXPECT_TRUE(mtl.problems.empty()) << mtl.problems.front();
    EXPECT_GE(mtl.names.size(), 2u);
    EXPECT_GE(model.usedMaterials.size(), 2u);
    for (const std::string& used : model.usedMaterials) EXPECT_EQ(mtl.names.count(used), 1u) << used;
}

TEST_P(AssetModel, FacesIndexExistingVerticesWithinTheBudget) {
    const int n = int(model.vertices.size());
    for (const auto& t : model.triangles)
        for (int i : t) ASSERT_TRUE(i >= 1 && i <= n) << "index " << i << " of " << n;
    EXPECT_GE(model.triangles.size(), 200u);
    EXPECT_LE(model.triangles.size(), 2000u);
}

// Closed: every edge is walked once in each direction. Outward winding: the
// signed volume is positive.
TEST_P(AssetModel, IsClosedAndWindsOutwards) {
    std::map<std::pair<int, int>, int> edges;
    for (const auto& t : model.triangles)
        for (int k = 0; k < 3; ++k) ++edges[{t[size_t(k)], t[size_t((k + 1) % 3)]}];
    for (const auto& [e, count] : edges) {
        ASSERT_EQ(count, 1) << "edge " << e.first << "-" << e.second << " used twice the same way";
        ASSERT_EQ(edges.count({e.second, e.first}), 1u) << "edge " << e.first << "-" << e.second << " is open";
    }
    double volume6 = 0;
    for (const auto& t : model.triangles) {
        const auto& a = model.vertices[size_t(t[0] - 1)];
        const auto& b = model.vertices[size_t(t[1] - 1)];
        const auto& c = model.vertices[size_t(t[2] - 1)];
        volume6 += a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    EXPECT_GT(volume6, 0.0);
}

// The model is longest along its nose axis, and the nose end is a narrow point
// while the tail end carries fins or flukes.
TEST_P(AssetModel, NosePointsTheRightWay) {
    const int axis = GetParam().noseAxis;
    std::array<double, 3> lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    for (const auto& v : model.vertices)
        for (size_t k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
    for (size_t k = 0; k < 3; ++k) {
        if (int(k) != axis) {
            EXPECT_GT(hi[size_t(axis)] - lo[size_t(axis)], hi[k] - lo[k]);
        }
    }
    const double length = hi[size_t(axis)] - lo[size_t(axis)];
    auto spreadNear = [&](double end) {
        double spread = 0;
        for (const auto& v : model.vertices)
            if (std::fabs(v[size_t(axis)] - end) < 0.15 * length)
                for (size_t k = 0; k < 3; ++k)
                    if (int(k) != axis) spread = std::max(spread, std::fabs(v[k]));
        return spread;
    };
    const double nose = GetParam().noseSign > 0 ? hi[size_t(axis)] : lo[size_t(axis)];
    const double tail = GetParam().noseSign > 0 ? lo[size_t(axis)] : hi[size_t(axis)];
    EXPECT_LT(spreadNear(nose), 0.5 * spreadNear(tail));
}

INSTANTIATE_TEST_SUITE_P(Models, AssetModel,
                         ::testing::Values(ModelCase{"F15.obj", 2, +1.0}, ModelCase{"dolphins.obj", 0, -1.0}),
                         [](const auto& info) {
                             const std::string f = info.param.obj;
                             return f.substr(0, f.find('.'));
                         });

}  // namespace
