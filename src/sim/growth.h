// The daily life of buildings: construction days, then growth or decline
// toward the height their neighbours and the job ratio allow.
#pragma once
#include "world/city.h"

void dailyGrowth();
void growResidence(Building& b);
void growIndustry(Building& b);
void growCommerce(Building& b);
