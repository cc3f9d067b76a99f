/*
 * Lays out textures and models on large in-memory images and saves each sheet as an RGB PNG. The
 * contact sheet paints one texture at a time, flips or tints some to match their look on screen,
 * then scales each into a grid cell with a label. The model sheet builds each mesh once and draws
 * it from four fixed directions with a small software renderer. Both sheets are composed with y
 * pointing up, and only the PNG writer at the end turns the rows over.
 */
#include "preview.h"

#include "png_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "detmath.h"
#include "font.h"
#include "image.h"
#include "models.h"
#include "textures.h"

namespace assets {

namespace {

// Image rows are bottom first; PNG rows top first.
bool writeSheetPng(const Image& img, const std::string& path) {
    // One buffer serves all rows: each call overwrites it, as the row callback's contract allows,
    // and it outlives the writePng call.
    std::vector<unsigned char> row(size_t(img.width) * 3);
    return writePng(path, img.width, img.height, 3, [&](int y) {
        for (int x = 0; x < img.width; ++x) {
            const Rgb c = pixelAt(img, x, img.height - 1 - y);
            // Clamped first, because converting a double outside the range of unsigned char is
            // undefined; the fraction is cut off.
            row[size_t(x) * 3 + 0] = static_cast<unsigned char>(std::clamp(c.r, 0.0, 255.0));
            row[size_t(x) * 3 + 1] = static_cast<unsigned char>(std::clamp(c.g, 0.0, 255.0));
            row[size_t(x) * 3 + 2] = static_cast<unsigned char>(std::clamp(c.b, 0.0, 255.0));
        }
        return row.data();
    });
}

// Copy of src scaled to w by h, placed with its lower left at (x0, y0). Each
// pixel is the average of the source texels it covers, so a shrunken picture
// keeps its fine detail (stars) as a fainter dot instead of dropping it.
void blit(Image& dst, const Image& src, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The max keeps at least one texel when enlarging. From 128 to 256 wide, x = 2 starts
            // at 1 and would also end at 3 * 128 / 256 = 1, so the end is raised to 2. Shrinking
            // from 512 to 256, x = 3 averages texels 6 and 7.
            const int sx0 = x * src.width / w, sx1 = std::max(sx0 + 1, (x + 1) * src.width / w);
            const int sy0 = y * src.height / h, sy1 = std::max(sy0 + 1, (y + 1) * src.height / h);
            Rgb sum{0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const Rgb c = pixelAt(src, sx, sy);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            putPixel(dst, x0 + x, y0 + y, scaled(sum, 1.0 / ((sx1 - sx0) * (sy1 - sy0))));
        }
}

// Wall height in units for the facade textures, 0 for the others.
double wallHeight(const std::string& file) {
    const char* names[] = {"res0.bmp", "res1.bmp", "res2.bmp", "res3.bmp", "co0.bmp", "co1.bmp", "co2.bmp"};
    const double heights[] = {2, 4, 6, 8, 2, 4, 6};
    for (int i = 0; i < 7; ++i)
        if (file == names[i]) return heights[i];
    return file == "ind0.bmp" ? 4 : 0;
}

}  // namespace

bool writeContactSheet(const std::string& pngPath) {
    const int cellW = 272, cellH = 300, cols = 5;
    const auto& list = textureAssets();
    // Rounds up so that a part-filled last row still gets space: 15 textures give 19 / 5 = 3 rows,
    // 16 would give 4.
    const int rows = int((list.size() + cols - 1) / cols);
    Image sheet = makeImage(cellW * cols, cellH * rows, {200, 200, 200});
    for (size_t i = 0; i < list.size(); ++i) {
        Image tex = list[i].paint();
        std::string label = list[i].file;
        const int cx = int(i % cols) * cellW + 8;
        // y grows upwards, so the first row has the highest top. With 3 rows, i = 7 is column 2 of
        // row 1: cx = 552, top = 592.
        const int top = (rows - int(i / cols)) * cellH - 8;
        int w = tex.width, h = tex.height;
        if (list[i].file == "ceu.bmp" || list[i].file == "noite.bmp") {
            // As on screen: t = 0 at the top, tinted (0, 1, 1), stretched
            // to the backdrop's 800 by 302 shape.
            flipRows(tex);
            for (Rgb& p : tex.pixels) p.r = 0;
            w = 256;
            h = 256 * 302 / 800;
            label += " SCREEN";
        } else if (double units = wallHeight(list[i].file); units > 0) {
            // As on a wall 2 wide and units tall that faces the camera at
            // the start (+z), where texture s runs from right to left.
            flipColumns(tex);
            // At most 64 pixels a unit and 256 pixels high: a wall 8 units tall gets scale 32 and
            // becomes 64 by 256.
            const double scale = std::min(64.0, 256.0 / units);
            w = int(2 * scale);
            h = int(units * scale);
            label += " WALL";
        }
        blit(sheet, tex, cx, top - h, w, h);
        drawText(sheet, cx, top - 272, label, 2, {20, 20, 20});
    }
    return writeSheetPng(sheet, pngPath);
}

namespace {

struct View {
    const char* label;
    double yaw, pitch;  // degrees
};

// Turns about y first, then about x. Yaw 90 takes (-1, 0, 0) to z = 1, nearest the viewer, hence
// FROM -X; pitch 90 turns y into z, which looks down from above.
Vec3 rotate(Vec3 p, double yaw, double pitch) {
    const double cy = dcos(yaw * kPi / 180), sy = dsin(yaw * kPi / 180);
    const double cp = dcos(pitch * kPi / 180), sp = dsin(pitch * kPi / 180);
    const Vec3 a{cy * p.x + sy * p.z, p.y, -sy * p.x + cy * p.z};
    return {a.x, cp * a.y - sp * a.z, sp * a.y + cp * a.z};
}

// Flat-shaded orthographic view: x right, y up, larger z nearer the viewer.
void renderView(Image& img, int x0, int y0, int size, const Mesh& mesh, const View& v) {
    std::vector<Vec3> p;
    for (const Vec3& q : mesh.vertices) p.push_back(rotate(q, v.yaw, v.pitch));
    // One range for both axes keeps the proportions. Coordinates from -1 to 1 at size 300 give
    // scale 140 and land between 10 and 290. Each view is fitted separately, so sizes can't be
    // compared between tiles.
    double lo = 1e9, hi = -1e9;
    for (const Vec3& q : p) lo = std::min({lo, q.x, q.y}), hi = std::max({hi, q.x, q.y});
    const double scale = (size - 20) / (hi - lo), mid = (lo + hi) / 2;
    // Starts at minus infinity because larger z is nearer, so the first triangle to reach a pixel
    // wins it.
    std::vector<double> depth(size_t(size) * size, -std::numeric_limits<double>::infinity());
    const Vec3 light{0.3, 0.8, 0.5};
    for (const Group& g : mesh.groups) {
        const Vec3 kd = mesh.materials[size_t(g.material)].diffuse;
        for (const Triangle& t : g.triangles) {
            Vec3 s[3];
            for (int k = 0; k < 3; ++k) {
                const Vec3 q = p[size_t(t[k])];
                s[k] = {(q.x - mid) * scale + size / 2.0, (q.y - mid) * scale + size / 2.0, q.z};
            }
            const Vec3 e1{s[1].x - s[0].x, s[1].y - s[0].y, s[1].z - s[0].z};
            const Vec3 e2{s[2].x - s[0].x, s[2].y - s[0].y, s[2].z - s[0].z};
            Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
            const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            if (len == 0) continue;
            // Twice the signed screen area, positive for counterclockwise vertices; it picks the
            // colour and divides the weights below.
            const double area = n.z;
            const double lit = std::max(0.0, (n.x * light.x + n.y * light.y + n.z * light.z) / len / 1.0);
            // Back faces (wound clockwise on screen) show red, so inverted winding is easy to spot.
            const Rgb c = area > 0 ? Rgb{255 * kd.x * (0.3 + 0.7 * lit), 255 * kd.y * (0.3 + 0.7 * lit), 255 * kd.z * (0.3 + 0.7 * lit)}
                                   : Rgb{230, 0, 0};
            const int bx0 = std::max(0, int(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
            const int bx1 = std::min(size - 1, int(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
            const int by0 = std::max(0, int(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
            const int by1 = std::min(size - 1, int(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
            for (int y = by0; y <= by1; ++y)
                for (int x = bx0; x <= bx1; ++x) {
                    const double px = x + 0.5, py = y + 0.5;
                    double w[3];
                    for (int k = 0; k < 3; ++k) {
                        const Vec3 a = s[(k + 1) % 3], b = s[(k + 2) % 3];
                        // Weight of vertex k, from the edge opposite it. Dividing by the signed
                        // area makes the weights positive inside for either winding, so back faces
                        // are filled too.
                        w[k] = ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x)) / area;
                    }
                    if (w[0] < 0 || w[1] < 0 || w[2] < 0) continue;
                    const double z = w[0] * s[0].z + w[1] * s[1].z + w[2] * s[2].z;
                    double& d = depth[size_t(y) * size + size_t(x)];
                    if (z <= d) continue;
                    d = z;
                    putPixel(img, x0 + x, y0 + y, c);
                }
        }
    }
    drawText(img, x0 + 6, y0 + 6, v.label, 2, {20, 20, 20});
}

}  // namespace

bool writeModelSheet(const std::string& pngPath) {
    const int size = 300;
    const View views[] = {{"FROM -X", 90, 0}, {"FROM ABOVE", 0, 90}, {"FROM +Z", 0, 0}, {"3/4 VIEW", 35, 25}};
    const auto& models = modelAssets();
    Image sheet = makeImage(size * 4, size * int(models.size()), {215, 225, 235});
    for (size_t m = 0; m < models.size(); ++m) {
        const Mesh mesh = models[m].build();
        // Model 0 gets the top row: with 3 models its y0 is 600.
        const int y0 = int(models.size() - 1 - m) * size;
        for (int v = 0; v < 4; ++v) renderView(sheet, v * size, y0, size, mesh, views[v]);
        drawText(sheet, 6, y0 + size - 22, models[m].objFile, 2, {20, 20, 20});
    }
    return writeSheetPng(sheet, pngPath);
}

}  // namespace assets
