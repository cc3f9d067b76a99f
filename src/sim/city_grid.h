// A grid of square cells over the world that finds the city records near a
// point without visiting the rest. A grid is derived from one ordered
// collection and keeps the positions in it. The game's operations keep it in
// step (sim/city_grids.h); it also notices by itself when the collection has
// been appended to, emptied or refilled behind its back.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>
#include "world/city.h"

// A record's position and where it stands in its collection.
struct GridEntry {
    float x;
    float z;
    std::uint32_t index;
};

// What the grid last saw of its collection: the city's generation, the size
// and the position bits of the first and the last record. Records never move
// once made, so an unchanged stamp means unchanged positions, unless someone
// emptied the vector by hand and refilled it to the same size, ends and all.
struct GridStamp {
    unsigned generation = 0;
    std::size_t size = 0;
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

// The grid spans the world, -200 to 200 on x and z, in square cells.
constexpr double gridOrigin = -200;
constexpr double gridCellSize = 4;
constexpr int gridCellsPerSide = 100;

// Each record sits in the cell of its centre; records outside the world sit
// in the border cells, and those with a NaN coordinate in cell 0 (no test
// ever matches them). Every cell lists its entries in collection order.
struct CityGrid {
    std::vector<std::vector<GridEntry>> cells;
    GridStamp stamp;
};

// The cells covering every position within [xLow, xHigh] x [zLow, zHigh];
// a NaN bound reaches the edge of the grid on its side.
struct CellSpan {
    int x0, x1, z0, z1;
};
CellSpan cellSpan(double xLow, double xHigh, double zLow, double zHigh);

// The cells that can hold a record centred within `reach` of (cx, cz) by a
// test done in float arithmetic on the record's side (b.x - reach <= cx):
// b.x - reach may round onto cx from beyond it, and a slack of a thousandth
// plus a millionth of the coordinate covers any such rounding.
CellSpan cellsNear(float cx, float cz, float reach);

template <typename Visit>
void visitCells(const CityGrid& grid, const CellSpan& span, Visit visit) {
    for (int z = span.z0; z <= span.z1; ++z) {
        for (int x = span.x0; x <= span.x1; ++x) {
            for (const GridEntry& e : grid.cells[static_cast<std::size_t>(z * gridCellsPerSide + x)]) visit(e);
        }
    }
}

void clearGrid(CityGrid& grid);
void addToGrid(CityGrid& grid, float x, float z, std::size_t index);
// Drops the entry of record `index` at (x, z).
void dropFromGrid(CityGrid& grid, float x, float z, std::size_t index);
// Moves every entry after record `index` one place down, as removing that
// record from its collection moves the records.
void renumberAfter(CityGrid& grid, std::size_t index);

template <typename T>
std::uint64_t positionBits(const T& record) {
    std::uint32_t x, z;
    std::memcpy(&x, &record.x, sizeof x);
    std::memcpy(&z, &record.z, sizeof z);
    return (std::uint64_t{x} << 32) | z;
}

template <typename T>
GridStamp stampOf(const std::vector<T>& records) {
    if (records.empty()) return {cityGeneration, 0, 0, 0};
    return {cityGeneration, records.size(), positionBits(records.front()), positionBits(records.back())};
}

// Brings the grid up to date with `records`: nothing to do when the stamp
// still fits, the new records only when the collection has grown at its back,
// a rebuild otherwise (cleared, refilled, or shrunk by someone else).
template <typename T>
void syncGrid(CityGrid& grid, const std::vector<T>& records) {
    if (grid.cells.empty()) clearGrid(grid);  // first use: lay out the cells
    const std::size_t seen = grid.stamp.size;
    const std::size_t size = records.size();
    const bool prefixKept = grid.stamp.generation == cityGeneration &&
                            (seen == 0 || (seen <= size && positionBits(records.front()) == grid.stamp.first &&
                                          positionBits(records[seen - 1]) == grid.stamp.last));
    if (prefixKept && seen == size) return;
    std::size_t from = seen;
    if (!prefixKept) {
        clearGrid(grid);
        from = 0;
    }
    for (std::size_t i = from; i < size; ++i) addToGrid(grid, records[i].x, records[i].z, i);
    grid.stamp = stampOf(records);
}

// Removes record `index` from a collection the grid is in step with, and
// keeps the grid in step.
template <typename T>
void removeIndexed(CityGrid& grid, std::vector<T>& records, std::size_t index) {
    dropFromGrid(grid, records[index].x, records[index].z, index);
    if (index + 1 < records.size()) renumberAfter(grid, index);  // the last one moves nothing
    removeAt(records, index);
    grid.stamp = stampOf(records);
}
