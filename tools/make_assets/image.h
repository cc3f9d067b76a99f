// RGB rasters for the texture painter: bottom row first (row 0 is texture
// coordinate t = 0), clipped and wrapping pixel helpers, tileable value noise
// and the 24-bit uncompressed BMP encoding the game's texture loader reads.
#pragma once
#include <cstdint>
#include <vector>

namespace assets {

struct Rgb {
    double r, g, b;  // 0..255
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row 0 is the bottom row
};

Image makeImage(int width, int height, Rgb fill);
Rgb pixelAt(const Image& img, int x, int y);
void putPixel(Image& img, int x, int y, Rgb c);       // ignored outside
void putPixelWrap(Image& img, int x, int y, Rgb c);   // wraps both ways
void blendPixel(Image& img, int x, int y, Rgb c, double alpha);
void blendPixelWrap(Image& img, int x, int y, Rgb c, double alpha);
void fillRect(Image& img, int x0, int y0, int x1, int y1, Rgb c);  // [x0,x1) x [y0,y1)
void fillDisc(Image& img, double cx, double cy, double radius, Rgb c);
void flipRows(Image& img);
void flipColumns(Image& img);

Rgb mix(Rgb a, Rgb b, double t);
Rgb scaled(Rgb c, double f);

// Smooth value noise in 0..1 that repeats every periodX by periodY lattice cells.
double valueNoise(double x, double y, int periodX, int periodY, uint32_t seed);
// Sum of octaves of valueNoise, 0..1, still repeating on the base period.
double fractalNoise(double x, double y, int periodX, int periodY, int octaves, uint32_t seed);

// Whole BMP file: 14-byte file header, 40-byte info header, 24 bpp, BI_RGB.
std::vector<uint8_t> encodeBmp(const Image& img);

}  // namespace assets
