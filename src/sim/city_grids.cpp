/*
 * Picks a collection's grid by its type or address and syncs it before handing it out.
 */
#include "sim/city_grids.h"

namespace {
CityGrid residenceGrid, industryGrid, commerceGrid, roadGrid, treeGrid;

template <typename T>
CityGrid& inStep(CityGrid& grid, const std::vector<T>& records) {
    syncGrid(grid, records);
    return grid;
}
}  // namespace

CityGrid& gridOf(const std::vector<Building>& kind) {
    // Any vector other than the first two, even a copy of residences, gets commerceGrid.
    CityGrid& grid = &kind == &residences ? residenceGrid : &kind == &industries ? industryGrid : commerceGrid;
    return inStep(grid, kind);
}

CityGrid& gridOf(const std::vector<RoadTile>& tiles) { return inStep(roadGrid, tiles); }

CityGrid& gridOf(const std::vector<Tree>& records) { return inStep(treeGrid, records); }
