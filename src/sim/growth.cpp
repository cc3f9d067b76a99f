#include "sim/growth.h"
void dailyGrowth() {}
void growResidence(Building&) {}
void growIndustry(Building&) {}
void growCommerce(Building&) {}
