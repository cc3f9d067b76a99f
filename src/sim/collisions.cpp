#include "sim/collisions.h"
void demolishStep() {}
void bounceStep() {}
void recomputeNearest() {}
