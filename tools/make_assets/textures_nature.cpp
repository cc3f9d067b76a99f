// Sky, night sky, grass, road and moon pictures.
#include <algorithm>
#include <cmath>

#include "detmath.h"
#include "font.h"
#include "textures.h"

namespace assets {

namespace {

// The backdrop stretches the sky over 800 by 302 of the window's 800 by 600
// units, so at 1024 by 512 a texel covers about 0.78 by 0.59 pixels of the
// game's window: nearest filtering leaves no stair steps, and a star two
// texels across is always picked up by at least one pixel. Both skies are
// laid out on a 256 by 128 grid of sky units, four texels each.
constexpr int kSkyWidth = 1024;
constexpr int kSkyHeight = 512;
constexpr double kSkyUnit = kSkyWidth / 256.0;
// On screen a texel is about 1.32 times as wide as it is tall, so round
// shapes are drawn that much narrower than tall.
constexpr double kTexelAspect = 0.76;

}  // namespace

// The sky backdrop maps texture t = 0 (row 0) to the top of the window, so
// both skies are painted with y = 0 at the zenith and y growing downwards.
// The backdrop is tinted (0, 1, 1): only green and blue show, so the sky's
// depth is carried by blue against green and the clouds are near-white in both.
Image paintDaySky() {
    const double k = kSkyUnit;
    Image img = makeImage(kSkyWidth, kSkyHeight, {0, 0, 0});
    // Cloud cover: clusters of puffs with flat bases and ragged, soft edges.
    std::vector<double> cover(size_t(img.width) * img.height, 0.0), height(cover.size(), 0.0);
    Rng rng{51};
    for (int cloud = 0; cloud < 7; ++cloud) {
        const double cx = uniform(rng, 0, 256) * k, base = uniform(rng, 30, 100) * k;
        const double size = uniform(rng, 0.8, 1.5) * (0.5 + base / (100.0 * k));
        const int puffs = 5 + int(nextU32(rng) % 6);
        for (int p = 0; p < puffs; ++p) {
            const double r = size * uniform(rng, 6, 13) * k;
            const double px = cx + size * uniform(rng, -22, 22) * kTexelAspect * k;
            const double py = base - r * uniform(rng, 0.3, 0.9);
            const double reach = r + 3 * k;
            for (int y = int(py - reach); y <= int(py + reach); ++y)
                for (int x = int(px - reach / kTexelAspect); x <= int(px + reach / kTexelAspect); ++x) {
                    if (y < 0 || y >= img.height || y > base || x < 0 || x >= img.width) continue;
                    const double dx = (x + 0.5 - px) / kTexelAspect, dy = y + 0.5 - py;
                    const double ragged = fractalNoise(x / (6.0 * k), y / (6.0 * k), 64, 64, 4, 53) - 0.5;
                    const double edge = r + 3.5 * k * ragged;
                    const double c = smooth(0.0, 1.5 * k, edge - std::sqrt(dx * dx + dy * dy)) *
                                     smooth(0.0, 1.0 * k, base - y);
                    const size_t i = size_t(y) * img.width + size_t(x);
                    // Lit from above: 0 at the base, 1 at the puff's top; weighted
                    // by the cover so that overlapping puffs blend without seams.
                    const double up = clamp01((base - y) / (2.0 * r));
                    cover[i] = std::max(cover[i], c);
                    height[i] = std::max(height[i], c * up);
                }
        }
    }
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const double h = double(y) / (img.height - 1);  // 0 zenith, 1 horizon
            const Rgb sky = mix(Rgb{50, 80, 200}, Rgb{160, 190, 240}, h * h);
            const size_t i = size_t(y) * img.width + size_t(x);
            // Billows: lit tops, greyer bases, a little grain inside the cloud.
            const double billow = fractalNoise(x / (4.0 * k), y / (3.0 * k), 64, 64, 3, 54);
            const double lit = clamp01(smooth(0.0, 0.6, height[i]) + 0.35 * (billow - 0.5));
            const Rgb cloud = mix(Rgb{175, 195, 220}, Rgb{255, 255, 255}, lit);
            putPixel(img, x, y, mix(sky, cloud, cover[i]));
        }
    return img;
}

namespace {

// A star of brightness b (0..1) with its top-left texel at (x, y): a 2 by 2
// core, and for the brightest a soft cross.
void paintStar(Image& img, int x, int y, Rgb c, double b) {
    const double core = 0.35 + 0.65 * b;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) blendPixel(img, x + dx, y + dy, c, core);
    if (b <= 0.93) return;
    for (int arm = 1; arm <= 3; ++arm) {
        const double a = 0.6 / arm;
        for (int side = 0; side < 2; ++side) {
            blendPixel(img, x - arm, y + side, c, a);
            blendPixel(img, x + 1 + arm, y + side, c, a);
            blendPixel(img, x + side, y - arm, c, a);
            blendPixel(img, x + side, y + 1 + arm, c, a);
        }
    }
}

}  // namespace

Image paintNightSky() {
    const double k = kSkyUnit;
    Image img = makeImage(kSkyWidth, kSkyHeight, {0, 0, 0});
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const double h = double(y) / (img.height - 1);
            Rgb sky = mix(Rgb{2, 6, 28}, Rgb{10, 28, 62}, h * h);
            const double milky = fractalNoise(x / (24.0 * k), y / (12.0 * k), 11, 11, 6, 61);
            const double along = std::fabs((y - 10 * k) - 0.35 * x) / (30.0 * k);
            const double glow = smooth(0.45, 0.8, milky) * (1.0 - smooth(0.3, 1.0, along));
            putPixel(img, x, y, mix(sky, Rgb{90, 100, 140}, 0.35 * glow));
        }
    Rng rng{62};
    const int starRows = int(120 * k);  // none right at the horizon
    for (int i = 0; i < 700; ++i) {
        const int x = int(nextU32(rng) % uint32_t(img.width)), y = int(nextU32(rng) % uint32_t(starRows));
        const double b = uniform(rng);
        const Rgb star = mix(Rgb{180, 190, 230}, Rgb{255, 250, 240}, uniform(rng));
        paintStar(img, x, y, star, b);
    }
    return img;
}

// Seamless in both directions: noise and blades wrap at the edges.
Image paintGrass() {
    Image img = makeImage(128, 128, {0, 0, 0});
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const double n = fractalNoise(x / 16.0, y / 16.0, 8, 8, 4, 71);
            putPixel(img, x, y, mix(Rgb{40, 110, 30}, Rgb{95, 175, 55}, n));
        }
    Rng rng{72};
    for (int i = 0; i < 2200; ++i) {
        const int x = int(nextU32(rng) % 128), y = int(nextU32(rng) % 128);
        const int len = 2 + int(nextU32(rng) % 4);
        const int lean = int(nextU32(rng) % 3) - 1;
        const Rgb c = uniform(rng) < 0.5 ? Rgb{30, 85, 22} : Rgb{120, 200, 70};
        for (int k = 0; k < len; ++k) blendPixelWrap(img, x + (k * lean) / 2, y + k, c, 0.55);
    }
    return img;
}

// Texture s runs along the car's heading (tiles follow one another in s),
// t runs across the road: kerb lines near t = 0 and t = 1, a yellow dash in
// the middle over half of each tile.
Image paintRoad() {
    Image img = makeImage(128, 128, {0, 0, 0});
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const double n = fractalNoise(x / 8.0, y / 8.0, 16, 16, 3, 81);
            const double grain = double(hash3(uint32_t(x), uint32_t(y), 82) & 255) / 255.0;
            const double across = y / 127.0;
            const double track = 1.0 - 0.12 * (smooth(0.0, 0.06, 0.08 - std::fabs(across - 0.27)) +
                                              smooth(0.0, 0.06, 0.08 - std::fabs(across - 0.73)));
            putPixel(img, x, y, scaled(Rgb{78, 78, 84}, (0.85 + 0.2 * n + 0.15 * (grain - 0.5)) * track));
        }
    for (int x = 0; x < img.width; ++x) {
        const double wear = fractalNoise(x / 4.0, 0, 32, 1, 2, 83);
        for (int y : {8, 9, 10, 11, 12, 115, 116, 117, 118, 119})
            blendPixel(img, x, y, {235, 235, 230}, 0.75 + 0.25 * wear);
        if (x >= 32 && x < 96)
            for (int y = 61; y < 67; ++y) blendPixel(img, x, y, {240, 200, 40}, 0.8 + 0.2 * wear);
    }
    return img;
}

namespace {

int wrapX(int x, int w) { return ((x % w) + w) % w; }

// Grey surface, darker seas, craters with a lit rim on one side; wraps in s.
Image moonSurface(int width, int height) {
    Image img = makeImage(width, height, {0, 0, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = x * 8.0 / width, v = y * 4.0 / height;
            const double sea = fractalNoise(u, v, 8, 1 << 8, 3, 91);
            const double fine = fractalNoise(u * 4, v * 4, 32, 1 << 10, 3, 92);
            Rgb c = mix(Rgb{210, 208, 200}, Rgb{140, 140, 146}, 0.85 * smooth(0.5, 0.7, sea));
            putPixel(img, x, y, scaled(c, 0.88 + 0.24 * (fine - 0.5)));
        }
    Rng rng{93};
    for (int i = 0; i < 70; ++i) {
        const double cx = uniform(rng) * width;
        const double cy = uniform(rng, 0.1, 0.9) * height;
        const double r = 1.5 + 10.0 * uniform(rng) * uniform(rng) * height / 128.0;
        for (int y = int(cy - r - 2); y <= int(cy + r + 2); ++y)
            for (int x = int(cx - r - 2); x <= int(cx + r + 2); ++x) {
                const double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
                const double d = std::sqrt(dx * dx + dy * dy);
                const int wx = wrapX(x, width);
                if (y < 0 || y >= height) continue;
                if (d < 0.85) {  // bowl: shadowed towards the upper left, lit lower right
                    const double f = 0.72 + 0.2 * (dx - dy) * 0.5 + 0.1 * d;
                    putPixel(img, wx, y, scaled(pixelAt(img, wx, y), f));
                } else if (d < 1.15) {  // rim
                    const double f = 1.0 + 0.18 * (-dx + dy) * 0.7;
                    putPixel(img, wx, y, scaled(pixelAt(img, wx, y), f));
                }
            }
    }
    return img;
}

// The moon is a GLU sphere: s goes around its axis (texture x), t from one
// pole (t = 0) to the other (t = 1). The sphere's axis lies along its local z,
// which the game keeps horizontal and spins about the vertical, so the lines
// that read across the moon's face are the meridians through local +x
// (s = 0.75) and -x (s = 0.25). The message is lettered along both, in two
// lines, each oriented for a viewer facing that side, and sized in angles on
// the sphere so that letters keep their shape away from the equator.
struct MeridianText {
    double s;            // meridian's texture column, 0..1
    double readSign;     // +1: reads from t = 0 towards t = 1
};

bool messageInk(const std::string lines[2], double readDeg, double upDeg) {
    const double pixelDeg = 2.0;
    const double lineDeg = kGlyphHeight * pixelDeg, gapDeg = 3.0;
    for (int line = 0; line < 2; ++line) {
        // Centred a little below the middle: the moon is seen from below.
        const double bottom = (line == 0 ? gapDeg / 2 : -gapDeg / 2 - lineDeg) - 10.0;
        const int row = kGlyphHeight - 1 - int(std::floor((upDeg - bottom) / pixelDeg));
        if (upDeg < bottom || row < 0) continue;
        const double width = (lines[line].size() * 6.0 - 1.0) * pixelDeg;
        const double a = (readDeg + width / 2) / pixelDeg;
        if (a < 0) continue;
        const int cell = int(std::floor(a));
        const int ch = cell / 6, col = cell % 6;
        if (ch < int(lines[line].size()) && glyphInk(lines[line][size_t(ch)], col, row)) return true;
    }
    return false;
}

}  // namespace

Image paintMoon() { return moonSurface(256, 128); }

Image paintMessageMoon() {
    Image img = moonSurface(256, 256);
    const std::string lines[2] = {"AMAR A DEUS", "SOBRE TUDO"};
    const MeridianText sides[2] = {{0.75, -1.0}, {0.25, 1.0}};
    for (int y = 0; y < img.height; ++y) {
        const double lat = ((y + 0.5) / img.height - 0.5) * 180.0;
        const double shrink = dcos(lat * kPi / 180.0);
        for (int x = 0; x < img.width; ++x)
            for (const MeridianText& side : sides) {
                double ds = (x + 0.5) / img.width - side.s;
                ds -= std::floor(ds + 0.5);
                // Up on the screen is +s on the +x side and -s on the -x side.
                const double up = -side.readSign * ds * 360.0 * shrink;
                const double read = side.readSign * lat;
                if (messageInk(lines, read, up)) putPixel(img, x, y, {40, 40, 90});
            }
    }
    return img;
}

}  // namespace assets
