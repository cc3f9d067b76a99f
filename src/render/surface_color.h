// The colour convention of the 3D pass: an object's colour is the front
// material's emission plus light 0's diffuse colour.
#pragma once

// Sets both halves: the front material's emission and light 0's diffuse
// colour, which stays in force for whatever is drawn after.
void setEmissionAndLightColor(const float emission[4], const float light[4]);
