#include "render/map_layout.h"

#include <algorithm>
#include <cmath>

#include "vehicle/camera.h"
#include "world/city.h"
#include "world/game_state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kGroundY = -1;             // the floor the city stands on
constexpr double kHalfFovTan = 0.57735026918962576;  // tan(30 degrees): half of the 60-degree view
// Beyond this distance a 2-unit building is only a few pixels high in a
// 600-row window; the outline stops there.
constexpr float kViewReach = 150;

int marginFor(int smallerSide) { return std::min(30, smallerSide / 8); }

// The corner of a `side`-pixel square about `centre`, on whole pixels.
float squareStart(float centre, float side) { return std::round(centre - side / 2); }

// A dot of `side` pixels about `p`, on whole pixels.
void dot(MapDots& dots, MapPoint p, MapColor c) {
    const float half = dots.size / 2;
    dots.batch.vertex({squareStart(p.x, dots.size) + half, squareStart(p.y, dots.size) + half}, c);
}

// A square's one-pixel outline as four thin quads, so the edge falls on the
// same pixels whatever the driver's line rules.
void hollowSquare(MapBatch& batch, MapPoint centre, float side, MapColor c) {
    const float x0 = squareStart(centre.x, side), y0 = squareStart(centre.y, side);
    const float x1 = x0 + side, y1 = y0 + side;
    batch.rect(x0, y0, x1, y0 + 1, c);
    batch.rect(x0, y1 - 1, x1, y1, c);
    batch.rect(x0, y0 + 1, x0 + 1, y1 - 1, c);
    batch.rect(x1 - 1, y0 + 1, x1, y1 - 1, c);
}

// A tile is a 2 by 2 square turned by its heading; at the map's scale a
// square dot about its centre shows the same few pixels.
void addRoads(const MapFrame& frame, MapDots& dots) {
    for (const RoadTile& tile : roads) dot(dots, toMap(frame, tile.x, tile.z), mapcolor::road);
}

void addTrees(const MapFrame& frame, MapDots& dots) {
    for (const Tree& t : trees) dot(dots, toMap(frame, t.x, t.z), mapcolor::tree);
}

void addBuildings(const MapFrame& frame, const std::vector<Building>& kind, MapColor color, MapArrays& out) {
    const MapColor pale = underConstruction(color);
    for (const Building& b : kind) {
        if (b.built == 0) {
            hollowSquare(out.hollows, toMap(frame, b.x, b.z), out.buildings.size, pale);
        } else {
            dot(out.buildings, toMap(frame, b.x, b.z), color);
        }
    }
}

void addViewOutline(const MapFrame& frame, const GameState& state, MapBatch& lines) {
    WorldCorner corners[4];
    viewOutline(state, corners);
    for (int i = 0; i < 4; ++i) {
        const WorldCorner& a = corners[i];
        const WorldCorner& b = corners[(i + 1) % 4];
        lines.vertex(toMap(frame, a.x, a.z), mapcolor::view);
        lines.vertex(toMap(frame, b.x, b.z), mapcolor::view);
    }
}

// The screen directions of a heading: forward and to its right, y down.
struct Axes {
    float fx, fy, rx, ry;
};

Axes headingAxes(float headingDegrees) {
    const double a = headingDegrees * kPi / 180;
    const float s = static_cast<float>(std::sin(a)), c = static_cast<float>(std::cos(a));
    return {s, -c, c, s};
}

// The car, kept on the frame's edge when it is farther out than the frame shows.
MapPoint carCentre(const MapFrame& frame, const GameState& state) {
    return toMap(frame, std::clamp(state.car.x, -frame.half, frame.half), std::clamp(state.car.z, -frame.half, frame.half));
}

bool carOutsideWorld(const GameState& state) {
    return std::fabs(state.car.x) > kWorldHalf || std::fabs(state.car.z) > kWorldHalf;
}

// From the car to the nearest point of the world's edge.
void addWayBack(const MapFrame& frame, const GameState& state, MapBatch& lines) {
    if (!carOutsideWorld(state)) return;
    const MapPoint edge =
        toMap(frame, std::clamp(state.car.x, -kWorldHalf, kWorldHalf), std::clamp(state.car.z, -kWorldHalf, kWorldHalf));
    lines.vertex(carCentre(frame, state), mapcolor::wayBack);
    lines.vertex(edge, mapcolor::wayBack);
}

// A dart about `c`: its tip `ahead` pixels forward, its two back corners
// `behind` pixels back and `half` to each side, and a notch between them
// `notch` pixels back, so which end leads is plain even at this size.
struct Dart {
    float ahead, behind, half, notch;
};

void dart(MapBatch& triangles, MapPoint c, const Axes& ax, const Dart& d, MapColor color) {
    auto at = [&](float forward, float side) {
        return MapPoint{c.x + forward * ax.fx + side * ax.rx, c.y + forward * ax.fy + side * ax.ry};
    };
    const MapPoint tip = at(d.ahead, 0), notch = at(-d.notch, 0);
    triangles.vertex(tip, color);
    triangles.vertex(at(-d.behind, d.half), color);
    triangles.vertex(notch, color);
    triangles.vertex(tip, color);
    triangles.vertex(notch, color);
    triangles.vertex(at(-d.behind, -d.half), color);
}

constexpr Dart kCarDart{12, 7, 6, 2};
constexpr Dart kCarEdgeDart{15, 9.5f, 8.5f, 3};  // a dark rim around it

void addCar(const MapFrame& frame, const GameState& state, MapBatch& triangles) {
    const MapPoint c = carCentre(frame, state);
    const Axes ax = headingAxes(state.car.heading);
    dart(triangles, c, ax, kCarEdgeDart, mapcolor::carEdge);
    dart(triangles, c, ax, kCarDart, mapcolor::car);
}

}  // namespace

MapFrame mapFrameFor(int windowWidth, int windowHeight) {
    const int width = std::max(1, windowWidth), height = std::max(1, windowHeight);
    const int smaller = std::min(width, height);
    const int side = std::max(1, smaller - 2 * marginFor(smaller));
    MapFrame f;
    f.size = static_cast<float>(side);
    f.left = static_cast<float>((width - side) / 2);
    f.top = static_cast<float>((height - side) / 2);
    return f;
}

MapPoint toMap(const MapFrame& frame, float worldX, float worldZ) {
    const float scale = frame.scale();
    return {frame.left + (worldX + frame.half) * scale, frame.top + (worldZ + frame.half) * scale};
}

MapFrame mapFrameShowing(int windowWidth, int windowHeight, float below, const GameState& state) {
    const int top = static_cast<int>(std::ceil(std::max(0.0f, below)));
    MapFrame f = mapFrameFor(windowWidth, std::max(1, windowHeight - top));
    f.top += static_cast<float>(top);
    if (carOutsideWorld(state)) {
        const float farthest = std::max(std::fabs(state.car.x), std::fabs(state.car.z));
        f.half = std::min(kMapReach, farthest * 1.1f + 10);
    }
    return f;
}

MapRect worldSquareOnMap(const MapFrame& frame) {
    if (frame.half == kWorldHalf) return {frame.left, frame.top, frame.left + frame.size, frame.top + frame.size};
    const MapPoint a = toMap(frame, -kWorldHalf, -kWorldHalf), b = toMap(frame, kWorldHalf, kWorldHalf);
    return {a.x, a.y, b.x, b.y};
}

MapColor underConstruction(MapColor built) {
    auto pale = [](std::uint8_t v) { return static_cast<std::uint8_t>((v + 255 + 1) / 2); };
    return {pale(built.r), pale(built.g), pale(built.b), built.a};
}

void MapBatch::clear() {
    xy.clear();
    rgba.clear();
}

void MapBatch::vertex(MapPoint p, MapColor c) {
    xy.push_back(p.x);
    xy.push_back(p.y);
    rgba.push_back(c.r);
    rgba.push_back(c.g);
    rgba.push_back(c.b);
    rgba.push_back(c.a);
}

void MapBatch::rect(float x0, float y0, float x1, float y1, MapColor c) {
    vertex({x0, y0}, c);
    vertex({x1, y0}, c);
    vertex({x1, y1}, c);
    vertex({x0, y1}, c);
}

float roadDotSize(const MapFrame& frame) { return std::max(2.0f, std::round(2 * frame.scale())); }

// A building is 2 units wide; never less than 4 pixels, so a hollow one
// still shows its inside.
float buildingSquareSize(const MapFrame& frame) { return std::max(4.0f, std::round(2 * frame.scale())); }

float treeDotSize(const MapFrame& frame) { return std::max(2.0f, std::round(frame.scale())); }

namespace {

void startDots(MapDots& dots, float size, std::size_t count) {
    dots.batch.clear();
    dots.size = size;
    dots.batch.xy.reserve(2 * count);
    dots.batch.rgba.reserve(4 * count);
}

}  // namespace

void buildMapArrays(const MapFrame& frame, const GameState& state, MapArrays& out) {
    out.ground.clear();
    out.hollows.clear();
    out.lines.clear();
    out.triangles.clear();
    startDots(out.roads, roadDotSize(frame), roads.size());
    startDots(out.trees, treeDotSize(frame), trees.size());
    startDots(out.buildings, buildingSquareSize(frame), residences.size() + commerces.size() + industries.size());

    const MapRect world = worldSquareOnMap(frame);
    out.ground.rect(world.x0, world.y0, world.x1, world.y1, mapcolor::ground);
    addRoads(frame, out.roads);
    addTrees(frame, out.trees);
    addBuildings(frame, residences, mapcolor::residence, out);
    addBuildings(frame, commerces, mapcolor::commerce, out);
    addBuildings(frame, industries, mapcolor::industry, out);
    addViewOutline(frame, state, out.lines);
    addWayBack(frame, state, out.lines);
    addCar(frame, state, out.triangles);
}

void viewOutline(const GameState& state, WorldCorner out[4]) {
    const double aspect = viewAspect(state.windowWidth, state.windowHeight);
    if (state.viewMode == 2) {
        // Straight down from 50 above the car (or the fixed spot the top view
        // falls back to far outside the world) onto the floor.
        const CarState& car = state.car;
        const bool away = car.x > 350 || car.x < -350 || car.z > 350 || car.z < -350;
        const float ex = away ? -300 : car.x, ez = away ? 300 : car.z;
        const float halfZ = static_cast<float>((50 - kGroundY) * kHalfFovTan);
        const float halfX = static_cast<float>(halfZ * aspect);
        out[0] = {ex - halfX, ez - halfZ};
        out[1] = {ex + halfX, ez - halfZ};
        out[2] = {ex + halfX, ez + halfZ};
        out[3] = {ex - halfX, ez + halfZ};
        return;
    }
    // A level eye: the floor shows from where the lower edge of the view
    // meets it out to the reach, as wide as the horizontal field of view.
    const float eyeY = state.viewMode == 3 ? -0.3f : -state.cameraY;  // the trailing views keep cameraY
    const float nearest = static_cast<float>((eyeY - kGroundY) / kHalfFovTan);
    const float spread = static_cast<float>(kHalfFovTan * aspect);
    const float ex = -state.walkerX, ez = -state.walkerZ;
    const Axes ax = headingAxes(state.cameraHeading);
    // Forward on the map is (fx, fy) with y as z; right likewise.
    auto at = [&](float ahead, float side) {
        return WorldCorner{ex + ahead * ax.fx + side * ax.rx, ez + ahead * ax.fy + side * ax.ry};
    };
    out[0] = at(nearest, -nearest * spread);
    out[1] = at(nearest, nearest * spread);
    out[2] = at(kViewReach, kViewReach * spread);
    out[3] = at(kViewReach, -kViewReach * spread);
}

MapPoint carArrowTip(const MapFrame& frame, const GameState& state) {
    const MapPoint c = carCentre(frame, state);
    const Axes ax = headingAxes(state.car.heading);
    return {c.x + kCarDart.ahead * ax.fx, c.y + kCarDart.ahead * ax.fy};
}
