/*
 * Draws one picture, a list of flat coloured shapes on a 256-unit canvas, and saves it as PNGs at
 * three sizes and as one SVG. iconShapes is the single source for both forms: drawIcon samples the
 * shapes into pixels, and iconSvg writes them out as elements. Both depend on the list running
 * back to front, since SVG paints later elements over earlier ones and drawIcon searches from the
 * end. writeIcons drives both and stops at the first failure.
 */
#include "icon.h"

#include "png_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace assets {

const char* const kIconName = "io.github.vilarota.Vilarota";
const int kIconSizes[3] = {48, 128, 256};

namespace {

constexpr double kCanvas = 256.0;

struct Point {
    double x, y;  // y grows downwards, as in SVG
};

struct Color {
    uint8_t r, g, b;
};

// The radius picks the form: above 0 the centre counts and the polygon is ignored, otherwise the
// polygon is closed from its last point to its first.
struct Shape {
    std::vector<Point> polygon;  // used when radius is 0
    Point centre{0, 0};
    double radius = 0;  // a circle when > 0
    Color color;
};

Shape rect(double x, double y, double w, double h, Color c) {
    return Shape{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, {0, 0}, 0, c};
}
Shape polygon(std::vector<Point> points, Color c) { return Shape{std::move(points), {0, 0}, 0, c}; }
Shape circle(double cx, double cy, double r, Color c) { return Shape{{}, {cx, cy}, r, c}; }

// The part of the disc of radius r around (cx, cy) below the line y = cut,
// as a polygon of points on its arc.
Shape discBelow(double cx, double cy, double r, double cut, Color c) {
    // The cut must lie within r of cy, or acos gives NaN. For the road, (200 - 128) / 120 = 0.6,
    // about 53 degrees, so the chord runs from x = 32 to x = 224.
    const double half = std::acos((cut - cy) / r);  // the angle from straight down to the chord's ends
    std::vector<Point> points;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double a = -half + 2.0 * half * i / steps;
        // The angle starts at straight down, so sine moves x and cosine moves y. With two
        // decimals, coordinates on this canvas need at most five digits, which number() prints in
        // full.
        points.push_back({std::round((cx + r * std::sin(a)) * 100) / 100, std::round((cy + r * std::cos(a)) * 100) / 100});
    }
    // The chord needs no points of its own: closing the polygon draws it.
    return polygon(points, c);
}

// Back to front: sky, ground, road, the residence, the car.
std::vector<Shape> iconShapes() {
    // Grass and road are cut from the same disc as the sky, so their outer edges follow its rim,
    // and the road covers the lower part of the grass.
    const Color sky{112, 172, 228}, grass{86, 160, 64}, road{92, 92, 98}, stripe{236, 236, 220};
    const Color wall{238, 224, 186}, roof{150, 96, 64}, door{120, 78, 44}, glass{150, 200, 236};
    const Color body{204, 36, 36}, cabin{160, 24, 24}, tyre{40, 40, 44}, hub{180, 180, 186};
    return {
        circle(128, 128, 120, sky),
        discBelow(128, 128, 120, 168, grass),
        discBelow(128, 128, 120, 200, road),
        rect(60, 226, 28, 6, stripe),
        rect(114, 226, 28, 6, stripe),
        rect(168, 226, 28, 6, stripe),
        rect(40, 100, 104, 80, wall),
        polygon({{28, 106}, {92, 46}, {156, 106}}, roof),
        rect(80, 136, 24, 44, door),
        rect(52, 116, 20, 20, glass),
        rect(114, 116, 20, 20, glass),
        polygon({{144, 170}, {156, 146}, {204, 146}, {218, 170}}, cabin),
        polygon({{154, 168}, {162, 152}, {178, 152}, {178, 168}}, glass),
        polygon({{184, 168}, {184, 152}, {200, 152}, {210, 168}}, glass),
        rect(120, 168, 120, 32, body),
        circle(150, 202, 15, tyre),
        circle(150, 202, 6, hub),
        circle(212, 202, 15, tyre),
        circle(212, 202, 6, hub),
    };
}

// Points exactly on a circle's rim count as inside.
bool inside(const Shape& s, double x, double y) {
    if (s.radius > 0) {
        const double dx = x - s.centre.x, dy = y - s.centre.y;
        return dx * dx + dy * dy <= s.radius * s.radius;
    }
    // Even-odd crossings of a ray to the right.
    bool in = false;
    const std::vector<Point>& p = s.polygon;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // The first test skips edges that don't span y, horizontal ones included, so the division
        // never has a zero divisor. A vertex level with the ray counts as not above it, which
        // keeps two edges meeting there from both counting as one crossing. For (50, 120) in the
        // wall, only the right edge at x = 144 lies ahead: one crossing, so inside.
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
    }
    return in;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

bool writeIconPng(const RgbaImage& img, const std::string& path) {
    return writePng(path, img.width, img.height, 4,
                    [&](int y) { return &img.rgba[std::size_t(y) * std::size_t(img.width) * 4]; });
}

}  // namespace

// Each pixel is the average of 4 by 4 samples; a sample takes the colour of
// the frontmost shape over it, or stays transparent.
RgbaImage drawIcon(int size) {
    const std::vector<Shape> shapes = iconShapes();
    RgbaImage img;
    img.width = img.height = size;
    img.rgba.assign(std::size_t(size) * std::size_t(size) * 4, 0);
    const int n = 4;
    // Canvas units per pixel: 2 at size 128, about 5.33 at size 48.
    const double unit = kCanvas / size;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid, at 0.125, 0.375, 0.625 and
                    // 0.875 of the pixel.
                    const double x = (px + (sx + 0.5) / n) * unit, y = (py + (sy + 0.5) / n) * unit;
                    for (auto s = shapes.rbegin(); s != shapes.rend(); ++s) {
                        if (!inside(*s, x, y)) continue;
                        r += s->color.r, g += s->color.g, b += s->color.b, covered += 1;
                        break;
                    }
                }
            uint8_t* out = &img.rgba[(std::size_t(py) * std::size_t(size) + std::size_t(px)) * 4];
            // Colour is averaged over the covered samples only, so edges don't darken; coverage
            // goes into alpha alone. With 4 of 16 samples on the sky, the pixel keeps the full sky
            // colour and alpha is 63.75, rounded to 64. Uncovered pixels keep the zeros from
            // assign and avoid a division by zero.
            if (covered > 0) {
                out[0] = uint8_t(std::lround(r / covered));
                out[1] = uint8_t(std::lround(g / covered));
                out[2] = uint8_t(std::lround(b / covered));
            }
            out[3] = uint8_t(std::lround(255.0 * covered / (n * n)));
        }
    return img;
}

std::string iconSvg() {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    for (const Shape& s : iconShapes()) {
        char fill[16];
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", s.color.r, s.color.g, s.color.b);
        if (s.radius > 0) {
            svg += "  <circle cx=\"" + number(s.centre.x) + "\" cy=\"" + number(s.centre.y) + "\" r=\"" +
                   number(s.radius) + "\" fill=\"" + fill + "\"/>\n";
            continue;
        }
        svg += "  <polygon points=\"";
        // Pairs are separated by a space, with none before the first.
        for (std::size_t i = 0; i < s.polygon.size(); ++i)
            svg += (i ? " " : "") + number(s.polygon[i].x) + "," + number(s.polygon[i].y);
        svg += "\" fill=\"" + std::string(fill) + "\"/>\n";
    }
    return svg + "</svg>\n";
}

bool writeIcons(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int size : kIconSizes) {
        // Gives paths such as 48x48/apps under dir; folders that already exist are no error.
        const fs::path folder = fs::path(dir) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        fs::create_directories(folder, ec);
        if (ec || !writeIconPng(drawIcon(size), (folder / (std::string(kIconName) + ".png")).string())) return false;
    }
    const fs::path folder = fs::path(dir) / "scalable" / "apps";
    fs::create_directories(folder, ec);
    if (ec) return false;
    std::FILE* f = std::fopen((folder / (std::string(kIconName) + ".svg")).string().c_str(), "wb");
    if (!f) return false;
    const std::string svg = iconSvg();
    const bool written = std::fwrite(svg.data(), 1, svg.size(), f) == svg.size();
    // fclose comes first in the test so that it runs even after a short write.
    return std::fclose(f) == 0 && written;
}

}  // namespace assets
