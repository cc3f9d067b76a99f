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
            double* plane = volume.planes[axis * 2 + side];
            for (int c = 0; c < 4; ++c) plane[c] = m[3][c] + sign * m[axis][c];
            double length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            if (length > 0)
                for (int c = 0; c < 4; ++c) plane[c] /= length;
        }
    return volume;
}

bool boxOutside(const ViewVolume& volume, const Box3& box) {
    double low[3], high[3], largest = 0;
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(box.a[k]) || !std::isfinite(box.b[k])) return false;
        low[k] = std::fmin(box.a[k], box.b[k]);
        high[k] = std::fmax(box.a[k], box.b[k]);
        largest = std::fmax(largest, std::fmax(std::fabs(low[k]), std::fabs(high[k])));
    }
    const double slack = 1e-3 + 1e-6 * largest;
    // The corner reaching furthest into each plane's inside: when even that
    // one is outside, the whole box is.
    for (const auto& p : volume.planes) {
        double distance = p[3];
        for (int k = 0; k < 3; ++k) distance += p[k] * (p[k] >= 0 ? high[k] : low[k]);
        if (distance < -slack) return true;
    }
    return false;
}
