// The city's five grids, one per collection, and the operations that change
// a collection through its grid: the placing steps append with
// `appendRecord`, demolition and erasing remove with `removeRecord`, and
// `clearCity` (reset, load) moves the city's generation on.
#pragma once
#include <vector>
#include "sim/city_grid.h"
#include "world/city.h"

// The collection's grid, brought in step with it first. The stamp stays as a
// net for what tests, tools and the loader put into the collections by hand.
CityGrid& gridOf(const std::vector<Building>& kind);
CityGrid& gridOf(const std::vector<RoadTile>& tiles);
CityGrid& gridOf(const std::vector<Tree>& records);

// Appends a record and its grid entry.
template <typename T>
void appendRecord(std::vector<T>& records, const T& record) {
    CityGrid& grid = gridOf(records);
    records.push_back(record);
    addToGrid(grid, record.x, record.z, records.size() - 1);
    grid.stamp = stampOf(records);
}

// Removes record `index` and its grid entry, renumbering the ones after it.
template <typename T>
void removeRecord(std::vector<T>& records, std::size_t index) {
    removeIndexed(gridOf(records), records, index);
}
