// Building facades and the roof. Facades are painted in wall units (the wall
// is 2 wide and 2, 4, 6 or 8 tall in the game) so that windows keep their
// proportions whatever the texture's pixel size.
#include <algorithm>
#include <cmath>

#include "detmath.h"
#include "font.h"
#include "textures.h"

namespace assets {

namespace {

// A picture together with the size of its wall in units. The drawing helpers take u from the left
// and v from the bottom in those units and convert to pixels as late as possible.
struct Facade {
    Image img;
    double unitsWide;
    double unitsTall;
};

// The width is fixed at 2 units, and band, quoins and many boxes below have that 2 written in.
Facade makeFacade(int width, int height, double unitsTall, Rgb wall) {
    return {makeImage(width, height, wall), 2.0, unitsTall};
}

// Rounds to the nearest pixel: 128 pixels over 2 units are 64 a unit, so u = 0.28 gives 17.92,
// pixel 18. Parts that share a coordinate also share the pixel edge, whatever the scale.
int toX(const Facade& f, double u) { return int(std::floor(u / f.unitsWide * f.img.width + 0.5)); }
int toY(const Facade& f, double v) { return int(std::floor(v / f.unitsTall * f.img.height + 0.5)); }

// Something thinner than a pixel can round to nothing. On the wall 8 units tall a unit is only 32
// rows, so a height of 0.03 may cover one row or none.
void box(Facade& f, double u0, double v0, double u1, double v1, Rgb c) {
    fillRect(f.img, toX(f, u0), toY(f, v0), toX(f, u1), toY(f, v1), c);
}

// Plaster or stone: the wall colour with a little mottling.
void mottle(Facade& f, double amount, uint32_t seed) {
    for (int y = 0; y < f.img.height; ++y)
        for (int x = 0; x < f.img.width; ++x) {
            const double n = fractalNoise(x / 8.0, y / 8.0, 1 << 10, 1 << 10, 3, seed);
            // One byte of the hash, scaled to 0..1, gives each pixel its own fine grain on top of
            // the broad noise.
            const double grain = double(hash3(uint32_t(x), uint32_t(y), seed) & 255) / 255.0;
            // Multiplies what is already there, so the facades call this right after makeFacade;
            // later it would speckle the windows and doors too.
            putPixel(f.img, x, y, scaled(pixelAt(f.img, x, y), 1.0 + amount * (n - 0.5) + 0.04 * (grain - 0.5)));
        }
}

// Glass pane with a sky reflection: lighter towards the top, a diagonal glint.
void glass(Facade& f, double u0, double v0, double u1, double v1, Rgb dark, Rgb light) {
    const int x0 = toX(f, u0), x1 = toX(f, u1), y0 = toY(f, v0), y1 = toY(f, v1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Runs from 0 in the bottom row to 1 in the top row. The max avoids dividing by zero
            // when the pane is one pixel high; tx does the same across.
            const double ty = double(y - y0) / std::max(1, y1 - y0 - 1);
            const double tx = double(x - x0) / std::max(1, x1 - x0 - 1);
            Rgb c = mix(dark, light, 0.25 + 0.6 * ty);
            const double diag = tx + ty * 0.8;
            // The glint is where tx + 0.8 * ty is near 0.75: at tx = 0.75 in the bottom row and
            // 0.35 halfway up, so it leans left as it rises.
            if (std::fabs(diag - 0.75) < 0.08) c = mix(c, Rgb{235, 245, 255}, 0.45);
            putPixel(f.img, x, y, c);
        }
}

struct WindowStyle {
    Rgb frame;
    Rgb glassDark;
    Rgb glassLight;
    // When false, the shutter colour is ignored.
    bool shutters;
    Rgb shutter;
    bool cross;  // mullion and transom
};

// Paints from back to front: sill, a solid frame, the glass inset by the frame's width, then the
// bars over the glass. The shutters lie outside u0..u1, so a style that has them needs free wall
// on both sides.
void window(Facade& f, double u0, double v0, double u1, double v1, const WindowStyle& s) {
    const double fw = 0.05;
    box(f, u0 - 0.04, v0 - 0.08, u1 + 0.04, v0, Rgb{225, 222, 210});  // sill
    box(f, u0, v0, u1, v1, s.frame);
    glass(f, u0 + fw, v0 + fw, u1 - fw, v1 - fw, s.glassDark, s.glassLight);
    if (s.cross) {
        // The transom sits 62% of the way up, which leaves smaller panes above it than below.
        const double um = (u0 + u1) / 2, vm = v0 + (v1 - v0) * 0.62;
        box(f, um - 0.02, v0, um + 0.02, v1, s.frame);
        box(f, u0, vm - 0.02, u1, vm + 0.02, s.frame);
    }
    if (s.shutters) {
        // A window 0.5 wide gets shutters 0.21 wide and 0.03 away, so it needs 0.24 of wall on
        // each side.
        const double w = (u1 - u0) * 0.42;
        for (int side = 0; side < 2; ++side) {
            const double a = side == 0 ? u0 - w - 0.03 : u1 + 0.03;
            box(f, a, v0, a + w, v1, s.shutter);
            for (double v = v0 + 0.06; v < v1 - 0.03; v += 0.09)
                box(f, a + 0.02, v, a + w - 0.02, v + 0.03, scaled(s.shutter, 0.75));
        }
    }
}

void door(Facade& f, double u0, double v0, double u1, double v1, Rgb wood) {
    // The surround is a larger box behind the leaf, showing 0.05 at the sides and 0.06 on top but
    // nothing at the floor.
    box(f, u0 - 0.05, v0, u1 + 0.05, v1 + 0.06, Rgb{230, 225, 212});
    box(f, u0, v0, u1, v1, wood);
    const double inset = (u1 - u0) * 0.14;
    const double mid = v0 + (v1 - v0) * 0.48;
    box(f, u0 + inset, v0 + 0.12, u1 - inset, mid - 0.05, scaled(wood, 0.8));
    box(f, u0 + inset, mid + 0.05, u1 - inset, v1 - 0.1, scaled(wood, 0.8));
    // The handle straddles the right edge of the panels, so it has to be painted after them.
    box(f, u1 - inset - 0.04, mid - 0.04, u1 - inset + 0.02, mid + 0.02, Rgb{220, 190, 90});
}

// v is the floor of the balcony: the slab hangs below it and the railing stands on it. Call this
// after the window behind, since the bars are painted over the glass.
void balcony(Facade& f, double u0, double u1, double v, Rgb rail) {
    box(f, u0 - 0.06, v - 0.07, u1 + 0.06, v, Rgb{200, 198, 190});  // slab
    box(f, u0 - 0.04, v + 0.38, u1 + 0.04, v + 0.43, rail);            // hand rail
    for (double u = u0 - 0.02; u < u1 + 0.04; u += 0.09) box(f, u, v, u + 0.025, v + 0.4, rail);
}

void band(Facade& f, double v0, double v1, Rgb c) { box(f, 0, v0, 2, v1, c); }

// Stone blocks at the wall's two edges.
void quoins(Facade& f, double v1, Rgb stone) {
    int i = 0;
    for (double v = 0; v < v1; v += 0.3, ++i) {
        // Long and short blocks alternate up the wall. Leaving 0.02 free above and below each
        // block makes a joint 0.04 high where the wall shows through.
        const double w = (i % 2) ? 0.16 : 0.24;
        box(f, 0, v + 0.02, w, v + 0.28, stone);
        box(f, 2 - w, v + 0.02, 2, v + 0.28, stone);
    }
}

const WindowStyle kCottage = {{245, 242, 235}, {40, 70, 110}, {150, 190, 225}, true, {60, 120, 70}, true};
const WindowStyle kTownhouse = {{250, 250, 245}, {35, 60, 100}, {150, 190, 230}, true, {150, 70, 50}, true};
const WindowStyle kVilla = {{240, 240, 235}, {35, 65, 105}, {160, 200, 235}, false, {0, 0, 0}, true};
const WindowStyle kApartment = {{70, 70, 78}, {30, 55, 95}, {170, 205, 240}, false, {0, 0, 0}, false};

Image residence0() {
    Facade f = makeFacade(128, 128, 2, {236, 222, 180});
    // Each of the mottled facades passes its own seed, so their stains differ.
    mottle(f, 0.10, 11);
    band(f, 0, 0.16, {150, 140, 128});
    door(f, 0.28, 0.16, 0.68, 1.4, {120, 70, 40});
    window(f, 1.12, 0.75, 1.62, 1.4, kCottage);
    band(f, 1.84, 2.0, {110, 70, 45});
    return f.img;
}

Image residence1() {
    Facade f = makeFacade(128, 256, 4, {240, 196, 160});
    mottle(f, 0.10, 12);
    band(f, 0, 0.16, {150, 135, 120});
    door(f, 0.22, 0.16, 0.66, 1.45, {90, 60, 120});
    window(f, 1.12, 0.7, 1.64, 1.45, kTownhouse);
    box(f, 1.08, 0.52, 1.68, 0.62, {120, 80, 50});  // flower box
    // The blossoms start at 0.62, the top edge of the flower box.
    for (double u = 1.12; u < 1.66; u += 0.1) box(f, u, 0.62, u + 0.06, 0.68, {210, 60, 80});
    band(f, 1.92, 2.04, {250, 240, 225});
    window(f, 0.24, 2.55, 0.76, 3.45, kTownhouse);
    window(f, 1.24, 2.55, 1.76, 3.45, kTownhouse);
    band(f, 3.82, 4.0, {120, 80, 55});
    return f.img;
}

Image residence2() {
    // 6 units share 256 rows, about 43 a unit against 64 across. The picture looks squashed by
    // itself and regains its proportions when stretched on the wall.
    Facade f = makeFacade(128, 256, 6, {238, 214, 130});
    mottle(f, 0.08, 13);
    quoins(f, 6, {245, 240, 225});
    // Painted after the quoins so that the base course covers their lowest blocks.
    band(f, 0, 0.2, {160, 150, 135});
    door(f, 0.25, 0.2, 0.75, 1.55, {70, 90, 60});
    // Goes over the top of the finished door, hiding part of its upper panel.
    box(f, 0.3, 1.3, 0.7, 1.5, {190, 215, 235});  // transom light
    window(f, 1.15, 0.6, 1.75, 1.55, kVilla);
    for (int storey = 1; storey < 3; ++storey) {
        // Storeys are 2 units high, so b is the floor of the storey: 2, then 4.
        const double b = storey * 2.0;
        band(f, b - 0.06, b + 0.04, {250, 245, 232});
        window(f, 0.28, b + 0.22, 0.82, b + 1.6, kVilla);
        window(f, 1.18, b + 0.22, 1.72, b + 1.6, kVilla);
        // Uses the same height as the window's lower edge, so the tall window reads as a balcony
        // door.
        balcony(f, 0.28, 0.82, b + 0.22, {50, 50, 55});
        balcony(f, 1.18, 1.72, b + 0.22, {50, 50, 55});
    }
    band(f, 5.8, 6.0, {250, 245, 232});
    return f.img;
}

Image residence3() {
    Facade f = makeFacade(128, 256, 8, {214, 222, 232});
    mottle(f, 0.07, 14);
    band(f, 0, 1.9, {190, 180, 168});  // stone ground floor
    // Thin dark joints every 0.3 turn the plain band into courses of stone.
    for (double v = 0.3; v < 1.9; v += 0.3) band(f, v, v + 0.03, {160, 150, 140});
    // The frame comes first, the glass leaves 0.06 of it showing at the sides, and the bar at the
    // middle splits the pane into two doors.
    box(f, 0.62, 0.0, 1.38, 1.45, {60, 60, 66});
    glass(f, 0.68, 0.0, 1.32, 1.38, {40, 60, 90}, {170, 200, 230});
    box(f, 0.98, 0.0, 1.02, 1.38, {60, 60, 66});
    box(f, 0.48, 1.5, 1.52, 1.62, {120, 30, 40});  // entrance canopy
    window(f, 0.1, 0.55, 0.48, 1.4, kApartment);
    window(f, 1.52, 0.55, 1.9, 1.4, kApartment);
    for (int storey = 1; storey < 4; ++storey) {
        const double b = storey * 2.0;
        band(f, b - 0.1, b, {245, 245, 248});
        window(f, 0.12, b + 0.15, 0.88, b + 1.65, kApartment);
        window(f, 1.12, b + 0.15, 1.88, b + 1.65, kApartment);
        box(f, 0.12, b + 0.9, 1.88, b + 0.95, {70, 70, 78});
        // Continuous balcony with a glass parapet.
        box(f, 0.0, b + 0.08, 2.0, b + 0.16, {235, 235, 238});
        // Blended at 0.45 instead of filled so that the windows show through the parapet; it must
        // therefore come after them. On the first storey it covers rows 69 to 82.
        for (int y = toY(f, b + 0.16); y < toY(f, b + 0.6); ++y)
            for (int x = 0; x < f.img.width; ++x) blendPixel(f.img, x, y, {150, 200, 210}, 0.45);
        box(f, 0.0, b + 0.58, 2.0, b + 0.62, {200, 205, 210});
    }
    band(f, 7.75, 8.0, {245, 245, 248});
    band(f, 7.7, 7.75, {120, 125, 135});
    return f.img;
}

// Brick wall with mortar joints, courses of 4 pixels.
void bricks(Facade& f, int y0, int y1, Rgb brick, uint32_t seed) {
    // Works in pixels, not wall units, so bricks stay 8 by 4 texels on any facade.
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < f.img.width; ++x) {
            const int course = y / 4;
            // Odd courses move by half a brick. At x = 4, y = 5 the course is 1 and (4 + 4) / 8 =
            // 1, so a new brick begins there and the pixel is mortar.
            const int bx = (x + (course % 2) * 4) / 8;
            const bool mortar = (y % 4 == 0) || ((x + (course % 2) * 4) % 8 == 0);
            // Hashing the brick's position and not the pixel's gives the whole brick one shade,
            // between 0.85 and 1.15 of the base colour.
            const double v = double(hash3(uint32_t(bx), uint32_t(course), seed) & 255) / 255.0;
            putPixel(f.img, x, y, mortar ? Rgb{200, 195, 185} : scaled(brick, 0.85 + 0.3 * v));
        }
}

void awning(Facade& f, double u0, double u1, double v0, double v1, Rgb stripe) {
    const int x0 = toX(f, u0), x1 = toX(f, u1), y0 = toY(f, v0), y1 = toY(f, v1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Stripes are 8 pixels wide, counted from the awning's left edge so that the first one
            // is always coloured.
            const bool red = ((x - x0) / 8) % 2 == 0;
            const double shadeF = 0.8 + 0.2 * double(y - y0) / std::max(1, y1 - y0);
            putPixel(f.img, x, y, scaled(red ? stripe : Rgb{250, 250, 245}, shadeF));
        }
    for (int x = x0; x < x1; ++x) {  // scalloped lower edge
        const bool red = ((x - x0) / 8) % 2 == 0;
        // Runs from -0.5 to 0.5 across one stripe. The parabola below then gives depths 0, 2, 3,
        // 4, 4, 3, 2, 0, one scallop to each stripe.
        const double p = ((x - x0) % 8) / 7.0 - 0.5;
        const int depth = int(4.0 * (1.0 - 4.0 * p * p) + 0.5);
        // Hangs below y0 and is darker than the cloth above, over whatever has been painted there.
        for (int y = y0 - depth; y < y0; ++y) putPixel(f.img, x, y, scaled(red ? stripe : Rgb{250, 250, 245}, 0.75));
    }
}

// The game maps facades onto the walls facing +z and -z with texture s
// running from right to left as seen from outside, and onto the walls facing
// +x and -x from left to right. The walls facing +z are the ones the camera
// sees at the start, behind the car heading towards -z, so the lettering is
// painted mirrored to read right there (and mirrored on the side walls).
void sign(Facade& f, double u0, double u1, double v0, double v1, const std::string& text, Rgb board, Rgb ink) {
    box(f, u0, v0, u1, v1, scaled(board, 0.7));
    box(f, u0 + 0.03, v0 + 0.03, u1 - 0.03, v1 - 0.03, board);
    const int x0 = toX(f, u0), x1 = toX(f, u1), y0 = toY(f, v0), y1 = toY(f, v1);
    const int w = textWidth(text, 2);
    // Centres the text on the board. At scale 2 the letters are 2 * kGlyphHeight tall, so half of
    // that is kGlyphHeight. The width is not checked against the board, so a longer name needs a
    // wider one.
    drawMirroredText(f.img, (x0 + x1 - w) / 2, (y0 + y1) / 2 - kGlyphHeight, text, 2, ink);
}

// Shop window with goods on shelves behind the glass.
void displayWindow(Facade& f, double u0, double v0, double u1, double v1, uint32_t seed) {
    box(f, u0 - 0.04, v0 - 0.04, u1 + 0.04, v1 + 0.04, {45, 45, 50});
    glass(f, u0, v0, u1, v1, {50, 70, 90}, {150, 180, 200});
    const Rgb goods[] = {{220, 60, 50}, {240, 200, 60}, {70, 150, 220}, {90, 190, 90}, {230, 130, 200}};
    // Seeded by the caller, so a shop shows the same goods on each run. Width, height and colour
    // are drawn in that order for each item.
    Rng rng{seed};
    // Shelves are 0.3 apart and goods at most 0.2 tall, so nothing reaches the shelf above. The
    // window in shopFront, from 0.18 to 1.0, gets shelves at 0.28 and 0.58.
    for (double v = v0 + 0.1; v < v1 - 0.2; v += 0.3) {
        box(f, u0, v, u1, v + 0.03, {120, 100, 80});
        for (double u = u0 + 0.05; u < u1 - 0.1;) {
            const double w = uniform(rng, 0.06, 0.14);
            const double h = uniform(rng, 0.08, 0.2);
            box(f, u, v + 0.03, u + w, v + 0.03 + h, goods[nextU32(rng) % 5]);
            // The only step of this loop: the next item starts 0.03 after the last.
            u += w + 0.03;
        }
    }
}

void glassDoor(Facade& f, double u0, double v0, double u1, double v1) {
    // The frame stops at v0, so the glass reaches down to the threshold.
    box(f, u0 - 0.04, v0, u1 + 0.04, v1 + 0.04, {45, 45, 50});
    glass(f, u0, v0, u1, v1, {40, 60, 80}, {160, 190, 210});
    box(f, u0 + 0.04, (v0 + v1) / 2, u0 + 0.07, (v0 + v1) / 2 + 0.2, {200, 200, 205});
}

// Fills the lowest 2 units of a facade with fixed positions, so the facade must be at least that
// tall. The bricks cover what was there, then the details go on top.
void shopFront(Facade& f, const std::string& name, Rgb stripe, Rgb board, uint32_t seed) {
    bricks(f, 0, toY(f, 2.0), {170, 80, 55}, seed);
    box(f, 0, 0, 2, 0.08, {140, 140, 140});
    displayWindow(f, 0.1, 0.18, 1.3, 1.0, seed);
    glassDoor(f, 1.45, 0.08, 1.85, 1.05);
    // Comes after the window and the door because its scallops hang over the top of the frames.
    awning(f, 0.05, 1.95, 1.1, 1.35, stripe);
    sign(f, 0.1, 1.9, 1.45, 1.88, name, board, {255, 250, 230});
}

Image commerce0() {
    Facade f = makeFacade(128, 128, 2, {170, 80, 55});
    shopFront(f, "LOJA", {200, 40, 40}, {30, 90, 60}, 21);
    return f.img;
}

Image commerce1() {
    Facade f = makeFacade(128, 256, 4, {238, 230, 210});
    mottle(f, 0.06, 22);
    // The bricks replace the mottled plaster up to 2.0; the band that follows covers the seam
    // between them.
    shopFront(f, "MERCADO", {40, 90, 190}, {180, 40, 40}, 22);
    band(f, 1.95, 2.1, {225, 220, 205});
    box(f, 0.1, 2.45, 1.9, 3.5, {80, 80, 90});
    for (int i = 0; i < 3; ++i) {
        // Three panes 0.5 wide at 0.15, 0.75 and 1.35; the dark box behind shows as the bars
        // between them.
        const double u = 0.15 + i * 0.6;
        glass(f, u, 2.5, u + 0.5, 3.45, {35, 60, 95}, {165, 200, 235});
    }
    box(f, 0.1, 2.37, 1.9, 2.45, {215, 212, 200});
    band(f, 3.8, 4.0, {120, 120, 130});
    return f.img;
}

Image commerce2() {
    Facade f = makeFacade(128, 256, 6, {90, 95, 105});
    // Curtain wall: glass panels between mullions and floor slabs.
    glass(f, 0.0, 1.5, 2.0, 5.2, {30, 80, 110}, {150, 210, 225});
    for (int x = 0; x < f.img.width; ++x)
        for (int y = toY(f, 1.5); y < toY(f, 5.2); ++y) {
            // Uneven reflections are multiplied into the glass before the mullions and slabs are
            // drawn, so those keep a flat colour.
            const double n = fractalNoise(x / 16.0, y / 16.0, 64, 64, 2, 23);
            putPixel(f.img, x, y, scaled(pixelAt(f.img, x, y), 0.85 + 0.3 * n));
        }
    for (double u = 0.0; u <= 2.0; u += 0.4) box(f, u - 0.02, 1.5, u + 0.02, 5.2, {200, 205, 210});
    // 0.925 is a quarter of the glass height, 3.7, which makes four storeys.
    for (double v = 1.5; v <= 5.2; v += 0.925) box(f, 0, v - 0.05, 2, v + 0.05, {210, 212, 215});
    sign(f, 0.05, 1.95, 5.3, 5.85, "SHOPPING", {200, 30, 50}, {255, 255, 255});
    band(f, 5.9, 6.0, {220, 220, 225});
    // Ground floor: entrance with glass doors under a canopy, columns.
    box(f, 0, 0, 2, 1.5, {225, 222, 215});
    glass(f, 0.1, 0.05, 1.9, 1.15, {35, 60, 80}, {170, 200, 220});
    // Columns stand at 0.1, 0.55, 1.0, 1.45 and 1.9; the limit of 1.95 leaves slack so that
    // rounding in the repeated sum can't lose the last one.
    for (double u = 0.1; u <= 1.95; u += 0.45) box(f, u - 0.04, 0.0, u + 0.04, 1.2, {235, 232, 225});
    box(f, 0.55, 0.05, 0.6, 1.15, {60, 60, 66});
    box(f, 1.4, 0.05, 1.45, 1.15, {60, 60, 66});
    box(f, 0, 1.2, 2, 1.38, {60, 62, 70});
    return f.img;
}

}  // namespace

Image paintResidence(int level) {
    switch (level) {
        case 0: return residence0();
        case 1: return residence1();
        case 2: return residence2();
        // Any level other than 0, 1 or 2 gets the tallest house, so no input is rejected.
        default: return residence3();
    }
}

Image paintCommerce(int level) {
    switch (level) {
        case 0: return commerce0();
        case 1: return commerce1();
        // Here too, anything but 0 or 1 falls through to the largest building.
        default: return commerce2();
    }
}

Image paintRoof() {
    Image img = makeImage(128, 128, {150, 60, 40});
    const int rowH = 16, tileW = 16;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int row = y / rowH;
            // Odd rows move by half a tile, 8 pixels, so joints don't line up from row to row.
            const int xs = x + (row % 2) * (tileW / 2);
            const int col = xs / tileW;
            const double px = (xs % tileW) / double(tileW - 1) - 0.5;  // -0.5..0.5 across the tile
            const double py = (y % rowH) / double(rowH - 1);           // 0 at the lower edge
            // The picture is 8 tiles wide, so col % 8 gives the tile cut by the right edge of an
            // odd row the colour of its other half at the left edge. In row 1, x = 120 is column 8
            // and takes the shade of column 0, so the picture can repeat without a seam.
            const double vary = double(hash3(uint32_t(col % 8), uint32_t(row), 31) & 255) / 255.0;
            Rgb c = mix(Rgb{170, 70, 40}, Rgb{205, 105, 60}, vary);
            c = scaled(c, 0.75 + 0.35 * (1.0 - 4.0 * px * px));  // rounded barrel
            c = scaled(c, 0.7 + 0.3 * py);                       // overlap shadow below
            // The lip is deepest in the middle of the tile, 0.12 of its height, and shrinks to
            // nothing at the sides, which gives the curved shadow.
            const double edge = 0.12 * (1.0 - 4.0 * px * px);
            if (py < edge) c = scaled(c, 0.55);  // rounded lower lip casts a shadow
            // Only the first and last of the 16 columns pass: they are at 0.5 from the centre, the
            // next ones at 0.43.
            if (std::fabs(px) > 0.46) c = scaled(c, 0.6);
            putPixel(img, x, y, c);
        }
    return img;
}

Image paintIndustry() {
    Facade f = makeFacade(128, 128, 2, {120, 135, 150});
    for (int y = 0; y < f.img.height; ++y)
        for (int x = 0; x < f.img.width; ++x) {
            // One rib every 8 pixels, so 16 whole ribs fit the width and the pattern meets itself
            // at the edges.
            const double rib = dcos(2.0 * kPi * x / 8.0);
            const double n = fractalNoise(x / 16.0, y / 16.0, 8, 8, 3, 41);
            putPixel(f.img, x, y, scaled(Rgb{120, 135, 150}, 0.82 + 0.16 * rib + 0.12 * (n - 0.5)));
        }
    // Rust streaks running down from the vents.
    for (int x = 84; x < 124; ++x)
        for (int y = 40; y < 104; ++y) {
            // The noise is stretched ten times more along y than along x, which turns blobs into
            // vertical streaks.
            const double s = fractalNoise(x / 3.0, y / 30.0, 64, 8, 2, 42);
            // Only noise above 0.55 stains, and the stain fades to nothing at y = 40. With s =
            // 0.75 and y = 72 the opacity is 0.2 * 2 * 0.5 = 0.2.
            if (s > 0.55) blendPixel(f.img, x, y, {150, 80, 40}, (s - 0.55) * 2.0 * (y - 40) / 64.0);
        }
    box(f, 0, 0, 2, 0.12, {150, 150, 145});       // concrete plinth
    box(f, 0, 1.9, 2, 2.0, {70, 75, 80});         // gutter
    // Laid over the plinth as a solid box; the slats and the jambs then cover all but a strip
    // along the top.
    box(f, 0.2, 0.0, 1.2, 1.25, {90, 90, 92});    // door frame
    for (int y = toY(f, 0.0); y < toY(f, 1.18); ++y)  // roller door slats
        for (int x = toX(f, 0.26); x < toX(f, 1.14); ++x)
            putPixel(f.img, x, y, (y % 4 == 0) ? Rgb{150, 150, 150} : Rgb{190, 190, 185});
    for (int y = toY(f, 0.0); y < toY(f, 1.25); ++y)  // hazard stripes on the jambs
        for (int side = 0; side < 2; ++side)
            for (int x = toX(f, side ? 1.14 : 0.2); x < toX(f, side ? 1.2 : 0.26); ++x)
                putPixel(f.img, x, y, ((x + y) / 4) % 2 ? Rgb{30, 30, 30} : Rgb{240, 200, 30});
    // Painted after the rust, so the streaks seem to come out from under the vents.
    for (int i = 0; i < 2; ++i) {  // louvred vents
        const double u = 1.35 + i * 0.32;
        box(f, u, 1.35, u + 0.24, 1.7, {60, 62, 66});
        // One light row in three leaves the dark box visible as the gaps between the louvres.
        for (int y = toY(f, 1.37); y < toY(f, 1.68); y += 3)
            fillRect(f.img, toX(f, u + 0.02), y, toX(f, u + 0.22), y + 1, {150, 155, 160});
    }
    box(f, 1.35, 0.45, 1.85, 1.0, {90, 90, 92});  // small window
    glass(f, 1.39, 0.49, 1.81, 0.96, {40, 60, 80}, {150, 170, 190});
    box(f, 1.59, 0.49, 1.61, 0.96, {90, 90, 92});
    return f.img;
}

}  // namespace assets
