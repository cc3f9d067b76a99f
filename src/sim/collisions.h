// What completed buildings do to the car: demolition in the main and top
// views, bouncing in the small view, and the rebuild of nearest distances.
#pragma once

void demolishStep();
void bounceStep();
void recomputeNearest();

// Whether the car at (carX, carZ) stands inside the open square of half-size
// 2 around a building at (x, z): where driving demolishes it once completed.
inline bool inDemolitionSquare(float x, float z, float carX, float carZ) {
    return x - 2 < carX && carX < x + 2 && z - 2 < carZ && carZ < z + 2;
}
