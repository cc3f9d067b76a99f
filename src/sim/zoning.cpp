#include "sim/zoning.h"
void placeResidence() {}
void placeIndustry() {}
void placeCommerce() {}
