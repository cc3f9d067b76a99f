/*
 * Picks the car's size, drawing height and swerve fade from the arguments alone, with one set of
 * numbers for view 4 and another for the rest.
 */
#include "render/car_pose.h"

#include <cmath>

CarSize carSize(int viewMode) {
    if (viewMode == 4) return {0.1f, 0.3f, 0.02f, 0.1f, 0.1f};
    return {1, 3, 0.2f, 1, 1};
}

namespace {

struct Band {
    float beyond;
    float height;
};

// Deepest band first: the first one the car is beyond wins.
const Band kSmallViewBands[] = {{210, -10}, {200, -1.1f}};
const Band kMainViewBands[] = {{390, -10}, {350, -3}, {310, -2}, {270, -1.5f}, {220, -1}, {200, -0.5f}};

template <int N>
float bandHeight(const Band (&bands)[N], float x, float z, float inside) {
    for (const Band& band : bands) {
        // Either axis is enough, and the limit itself still counts as inside. In the main view x
        // 280, z 0 fails 390, 350 and 310, then 270 gives -1.5.
        if (std::fabs(x) > band.beyond || std::fabs(z) > band.beyond) return band.height;
    }
    return inside;
}

}  // namespace

float carDrawHeight(int viewMode, float x, float z) {
    if (viewMode == 4) return bandHeight(kSmallViewBands, x, z, -0.8f);
    return bandHeight(kMainViewBands, x, z, 0);
}

float fadeSideStep(float angle) {
    if (angle > 0) return static_cast<float>(angle - 0.4);
    if (angle < 0) return static_cast<float>(angle + 0.4);
    return angle;
}
