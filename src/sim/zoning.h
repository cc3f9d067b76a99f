// Placing residences, industries and commerces at the car: spot, bounds and
// money checks, nearest-neighbour bookkeeping, the construction cue.
#pragma once

void placeResidence();
void placeIndustry();
void placeCommerce();
