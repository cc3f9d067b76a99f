/*
 * Paints on images held as one array of floating-point colours, and encodes them. The drawing
 * helpers end in bounds-checked pixel functions, so shapes may hang over an edge: the plain ones
 * drop what falls outside, the wrap ones carry it to the opposite side. The noise functions
 * interpolate hashed lattice values whose coordinates are taken modulo a period, which makes the
 * result tile. Colours are rounded and limited to bytes only when encodeBmp writes them out.
 */
#include "image.h"

#include <cmath>

#include "detmath.h"

namespace assets {

Image makeImage(int width, int height, Rgb fill) {
    Image img;
    img.width = width;
    img.height = height;
    img.pixels.assign(size_t(width) * size_t(height), fill);
    return img;
}

Rgb pixelAt(const Image& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return {0, 0, 0};
    return img.pixels[size_t(y) * size_t(img.width) + size_t(x)];
}

void putPixel(Image& img, int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    img.pixels[size_t(y) * size_t(img.width) + size_t(x)] = c;
}

// The % operator keeps the sign of v, so n is added and the remainder taken again: wrap(-1, 8) is
// (-1 + 8) % 8 = 7. n must be positive.
static int wrap(int v, int n) { return ((v % n) + n) % n; }

void putPixelWrap(Image& img, int x, int y, Rgb c) {
    putPixel(img, wrap(x, img.width), wrap(y, img.height), c);
}

void blendPixel(Image& img, int x, int y, Rgb c, double alpha) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    Rgb& p = img.pixels[size_t(y) * size_t(img.width) + size_t(x)];
    // The clamp is needed by fillDisc, which passes values well below 0 and above 1; unclamped,
    // mix would run past either colour.
    p = mix(p, c, clamp01(alpha));
}

void blendPixelWrap(Image& img, int x, int y, Rgb c, double alpha) {
    blendPixel(img, wrap(x, img.width), wrap(y, img.height), c, alpha);
}

void fillRect(Image& img, int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) putPixel(img, x, y, c);
}

void fillDisc(Image& img, double cx, double cy, double radius, Rgb c) {
    const int x0 = int(std::floor(cx - radius)), x1 = int(std::ceil(cx + radius));
    const int y0 = int(std::floor(cy - radius)), y1 = int(std::ceil(cy + radius));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Coverage falls from 1 to 0 over one pixel around the rim. With radius 3, a pixel
            // centre at distance 2.5 is fully painted, at 3 half, and at 3.5 not at all.
            blendPixel(img, x, y, c, radius + 0.5 - d);
        }
}

void flipRows(Image& img) {
    // Only half the rows are visited, as each step swaps a pair; going further would swap them
    // back. The middle row of an odd height stays put.
    for (int y = 0; y < img.height / 2; ++y)
        for (int x = 0; x < img.width; ++x) {
            Rgb a = pixelAt(img, x, y);
            putPixel(img, x, y, pixelAt(img, x, img.height - 1 - y));
            putPixel(img, x, img.height - 1 - y, a);
        }
}

void flipColumns(Image& img) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width / 2; ++x) {
            Rgb a = pixelAt(img, x, y);
            putPixel(img, x, y, pixelAt(img, img.width - 1 - x, y));
            putPixel(img, img.width - 1 - x, y, a);
        }
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(Rgb c, double f) { return {c.r * f, c.g * f, c.b * f}; }

static double lattice(int x, int y, int periodX, int periodY, uint32_t seed) {
    // The shift keeps 24 bits, whose largest value is 16777215, so the result covers 0 to 1 with
    // both ends included.
    return double(hash3(uint32_t(wrap(x, periodX)), uint32_t(wrap(y, periodY)), seed) >> 8) / 16777215.0;
}

double valueNoise(double x, double y, int periodX, int periodY, uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const double tx = smooth(0, 1, x - fx), ty = smooth(0, 1, y - fy);
    const double a = lattice(ix, iy, periodX, periodY, seed);
    // The right and upper neighbours may lie one past the period; lattice wraps them. With periodX
    // 4 and x = 3.5, the cells used are 3 and 0, which closes the seam.
    const double b = lattice(ix + 1, iy, periodX, periodY, seed);
    const double c = lattice(ix, iy + 1, periodX, periodY, seed);
    const double d = lattice(ix + 1, iy + 1, periodX, periodY, seed);
    const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double fractalNoise(double x, double y, int periodX, int periodY, int octaves, uint32_t seed) {
    double sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * valueNoise(x, y, periodX, periodY, seed + uint32_t(o) * 101u);
        total += weight;
        weight *= 0.5;
        // Coordinates and periods double together, so finer octaves still repeat over the base
        // tile.
        x *= 2;
        y *= 2;
        periodX *= 2;
        periodY *= 2;
    }
    // Dividing by the summed weights keeps the range: three octaves weigh 1 + 0.5 + 0.25 = 1.75.
    // At least one octave is required, or the total is zero.
    return sum / total;
}

static void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}

static void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

static uint8_t toByte(double v) {
    const double r = std::floor(v + 0.5);
    return uint8_t(r < 0 ? 0 : (r > 255 ? 255 : r));
}

std::vector<uint8_t> encodeBmp(const Image& img) {
    // BMP rows are padded to a multiple of 4 bytes. A width of 5 gives 15 colour bytes, and (15 +
    // 3) & ~3 = 16, so one pad byte follows.
    const uint32_t rowBytes = (uint32_t(img.width) * 3u + 3u) & ~3u;
    const uint32_t dataBytes = rowBytes * uint32_t(img.height);
    std::vector<uint8_t> out;
    out.reserve(54 + dataBytes);
    out.push_back('B');
    out.push_back('M');
    putU32(out, 54 + dataBytes);
    putU32(out, 0);
    putU32(out, 54);
    putU32(out, 40);
    putU32(out, uint32_t(img.width));
    putU32(out, uint32_t(img.height));  // positive: bottom row first
    putU16(out, 1);
    putU16(out, 24);
    putU32(out, 0);  // BI_RGB
    putU32(out, dataBytes);
    putU32(out, 2835);  // 72 dpi
    putU32(out, 2835);
    putU32(out, 0);
    putU32(out, 0);
    // Storage order already is bottom row first, so no flip is needed here.
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const Rgb c = pixelAt(img, x, y);
            out.push_back(toByte(c.b));
            out.push_back(toByte(c.g));
            out.push_back(toByte(c.r));
        }
        for (uint32_t pad = uint32_t(img.width) * 3u; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

}  // namespace assets
