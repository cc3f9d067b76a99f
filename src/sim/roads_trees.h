// Laying road tiles behind the car, planting trees, and erasing both.
#pragma once

void layRoadStep();
void plantTree();
void eraseStep();
