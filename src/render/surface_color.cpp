/*
 * Passes both colours straight to the render device, keeping no copy.
 */
#include "render/surface_color.h"

#include "render/device.h"

void setEmissionAndLightColor(const float emission[4], const float light[4]) {
    rdMaterialfv(RD_FRONT, RD_EMISSION, emission);
    rdLightfv(RD_LIGHT0, RD_DIFFUSE, light);
}
