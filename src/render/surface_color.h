// The colour convention of the 3D pass: an object's colour is the front
// material's emission plus light 0's diffuse colour.
#pragma once

void setSurfaceColor(const float emission[4], const float light[4]);
