#include "sim/roads_trees.h"
void layRoadStep() {}
void plantTree() {}
void eraseStep() {}
