// What completed buildings do to the car: demolition in the main and top
// views, bouncing in the small view, and the rebuild of nearest distances.
#pragma once

void demolishStep();
void bounceStep();
void recomputeNearest();
