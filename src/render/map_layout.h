// The numbers behind the map of the world, without GL: where the 400 by 400
// square sits in the window, where a world point lands on it, and the vertex
// and colour arrays of the city, the car and the view's outline, ready for
// glVertexPointer and glColorPointer. Window pixels with y down; world x to
// the right and world z down, so the car's heading 0 (-z) points up.
#pragma once
#include <cstdint>
#include <vector>

struct GameState;

constexpr float kWorldHalf = 200;  // the playable square is -200..200 in x and z

// The world square's place in the window: its top-left pixel and its side,
// all whole pixels.
struct MapFrame {
    float left = 0;
    float top = 0;
    float size = 1;
    float half = kWorldHalf;  // the frame shows -half..half on x and z
    float scale() const { return size / (2 * half); }  // pixels per world unit
};

// The largest square that fits the window with a margin around it, centred.
MapFrame mapFrameFor(int windowWidth, int windowHeight);

// The frame the map draws in: the largest square below the HUD's top lines
// (`below` pixels from the top), showing the world; with the car outside the
// world, showing as far out as the car (up to kMapReach), so the car is
// drawn where it is.
MapFrame mapFrameShowing(int windowWidth, int windowHeight, float below, const GameState& state);
constexpr float kMapReach = 2000;

// The world square's corners in map pixels: the whole frame when it shows
// the world alone.
struct MapRect {
    float x0, y0, x1, y1;
};
MapRect worldSquareOnMap(const MapFrame& frame);

struct MapPoint {
    float x, y;
};

MapPoint toMap(const MapFrame& frame, float worldX, float worldZ);

struct MapColor {
    std::uint8_t r, g, b, a;
    bool operator==(const MapColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

namespace mapcolor {
constexpr MapColor ground{34, 72, 30, 255};
constexpr MapColor road{150, 150, 150, 255};
constexpr MapColor tree{110, 235, 80, 255};
constexpr MapColor residence{255, 205, 40, 255};
constexpr MapColor commerce{60, 130, 255, 255};
constexpr MapColor industry{230, 45, 45, 255};
constexpr MapColor car{255, 255, 255, 255};
constexpr MapColor carEdge{0, 0, 0, 255};
constexpr MapColor view{255, 255, 255, 150};
constexpr MapColor wayBack{255, 230, 0, 255};
}  // namespace mapcolor

// A kind's colour for a building still under construction: halfway to white.
MapColor underConstruction(MapColor built);

// One primitive type's vertices: two floats and four bytes each.
struct MapBatch {
    std::vector<float> xy;
    std::vector<std::uint8_t> rgba;

    void clear();
    int vertexCount() const { return static_cast<int>(xy.size() / 2); }
    void vertex(MapPoint p, MapColor c);
    // An axis-aligned rectangle as one quad, corners clockwise on screen.
    void rect(float x0, float y0, float x1, float y1, MapColor c);
};

// Square dots of one size, drawn as GL points: one vertex for each record.
// Each dot's centre is placed so its `size` pixels fall on whole pixels.
struct MapDots {
    MapBatch batch;
    float size = 1;
};

// Everything the map draws from the game, in drawing order: the world square
// (a quad), the roads, trees and completed buildings as dots, the buildings
// under construction as hollow squares (four thin quads each), the view's
// outline as lines (and, with the car outside the world, the way back from
// it to the world's edge), then the car as triangles (a dark rim under a
// white dart).
struct MapArrays {
    MapBatch ground;
    MapDots roads;
    MapDots trees;
    MapDots buildings;
    MapBatch hollows;
    MapBatch lines;
    MapBatch triangles;
};

// Side in pixels of a road tile's, a building's and a tree's dot at this frame.
float roadDotSize(const MapFrame& frame);
float buildingSquareSize(const MapFrame& frame);
float treeDotSize(const MapFrame& frame);

// Fills `out` (emptied first, its storage kept) from the city collections and
// `state`'s car and camera; reads them only.
void buildMapArrays(const MapFrame& frame, const GameState& state, MapArrays& out);

// The four ground corners (x, z) of roughly what the current view shows: a
// wedge ahead of the eye in the trailing and person views, the rectangle
// under the eye in the top view. Reads the camera as the frame placed it.
struct WorldCorner {
    float x, z;
};
void viewOutline(const GameState& state, WorldCorner out[4]);

// The car arrow's tip, in map pixels: where its heading points.
MapPoint carArrowTip(const MapFrame& frame, const GameState& state);
