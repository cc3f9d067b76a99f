#include "render/view_volume.h"

#include <cmath>

ViewVolume viewVolumeOf(const float projection[16], const float modelview[16]) {
    // Row r of the combined matrix, column c, in column-major storage.
    double m[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += double(projection[k * 4 + r]) * double(modelview[c * 4 + k]);
            m[r][c] = sum;
        }
    // Clip space keeps -w <= x, y, z <= w: each bound is the w row plus or
    // minus the row of its coordinate.
    ViewVolume volume;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            double sign = side == 0 ? 1 : -1;
            for (int c = 0; c < 4; ++c) volume.planes[axis * 2 + side][c] = m[3][c] + sign * m[axis][c];
        }
    return volume;
}

bool sphereOutside(const ViewVolume& volume, double x, double y, double z, double radius) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(radius)) return false;
    for (const auto& p : volume.planes) {
        double distance = p[0] * x + p[1] * y + p[2] * z + p[3];
        double reach = radius * std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (distance < -reach) return true;
    }
    return false;
}
