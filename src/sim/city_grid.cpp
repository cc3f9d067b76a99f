#include "sim/city_grid.h"
#include <algorithm>
#include <cmath>

namespace {

// Never decreasing in v, so a record within [low, high] sits in a cell
// between those of low and high. NaN goes to cell 0, which is also where a
// NaN low bound starts; a NaN high bound runs to the last cell.
int cellOf(double v) {
    const double c = (v - gridOrigin) / gridCellSize;
    if (!(c >= 0)) return 0;
    if (c >= gridCellsPerSide - 1) return gridCellsPerSide - 1;
    return static_cast<int>(c);  // truncating a positive number is its floor
}

int highCell(double high) { return std::isnan(high) ? gridCellsPerSide - 1 : cellOf(high); }

std::vector<GridEntry>& cellAt(CityGrid& grid, float x, float z) {
    return grid.cells[static_cast<std::size_t>(cellOf(z) * gridCellsPerSide + cellOf(x))];
}

bool byIndex(const GridEntry& e, std::size_t index) { return e.index < index; }

}  // namespace

CellSpan cellSpan(double xLow, double xHigh, double zLow, double zHigh) {
    return {cellOf(xLow), highCell(xHigh), cellOf(zLow), highCell(zHigh)};
}

CellSpan cellsNear(float cx, float cz, float reach) {
    const double xSlack = 1.0 / 1024 + std::fabs(static_cast<double>(cx)) * 1e-6;
    const double zSlack = 1.0 / 1024 + std::fabs(static_cast<double>(cz)) * 1e-6;
    const double r = reach;
    return cellSpan(cx - r - xSlack, cx + r + xSlack, cz - r - zSlack, cz + r + zSlack);
}

void clearGrid(CityGrid& grid) {
    grid.cells.resize(static_cast<std::size_t>(gridCellsPerSide) * gridCellsPerSide);
    for (std::vector<GridEntry>& cell : grid.cells) cell.clear();
    grid.stamp = {};
}

void addToGrid(CityGrid& grid, float x, float z, std::size_t index) {
    cellAt(grid, x, z).push_back({x, z, static_cast<std::uint32_t>(index)});
}

void dropFromGrid(CityGrid& grid, float x, float z, std::size_t index) {
    std::vector<GridEntry>& home = cellAt(grid, x, z);
    home.erase(std::lower_bound(home.begin(), home.end(), index, byIndex));
}

void renumberAfter(CityGrid& grid, std::size_t index) {
    for (std::vector<GridEntry>& cell : grid.cells) {
        if (cell.empty() || cell.back().index < index) continue;
        for (auto e = std::lower_bound(cell.begin(), cell.end(), index, byIndex); e != cell.end(); ++e) --e->index;
    }
}
