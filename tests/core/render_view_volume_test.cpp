// The view volume taken from a frame's matrices and the test that lets the
// frame skip objects wholly outside it.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "render/view_volume.h"

namespace {

// gluPerspective(60, 4/3, 1, 1000) with the eye moved 50 back along z:
// the points given below are in world units, the eye sits at z = 50.
ViewVolume sceneVolume() {
    const double f = 1 / std::tan(30 * 3.14159265358979 / 180);
    float projection[16] = {};
    projection[0] = float(f / (4.0 / 3.0));
    projection[5] = float(f);
    projection[10] = float(1001.0 / -999.0);
    projection[11] = -1;
    projection[14] = float(2000.0 / -999.0);
    float modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -50, 1};
    return viewVolumeOf(projection, modelview);
}

struct SphereCase {
    const char* name;
    double x, y, z, radius;
    bool outside;
};

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// At 10 in front of the eye (z = 40) the picture is 7.698 wide on each side
// of the centre; its edge plane leans 37.6 degrees, so a centre at x = -8.5
// lies 0.635 outside it.
const SphereCase kCases[] = {
    {"ahead", 0, 0, 0, 1, false},
    {"near the eye", 0, 0, 45, 1, false},
    {"between eye and near plane", 0, 0, 49.5, 0.1, true},
    {"reaching past the near plane", 0, 0, 49.5, 1, false},
    {"behind the eye", 0, 0, 60, 1, true},
    {"beyond the far plane", 0, 0, -960, 1, true},
    {"reaching back from beyond the far plane", 0, 0, -960, 20, false},
    {"just past the left edge", -8.5, 0, 40, 0.5, true},
    {"straddling the left edge", -8.5, 0, 40, 0.8, false},
    {"far above", 0, 100, 40, 1, true},
    {"nan centre", nan, 0, 0, 1, false},
    {"infinite centre", -inf, 0, 0, 1, false},
    {"infinite radius", 0, 0, 60, inf, false},
};

class SphereOutside : public ::testing::TestWithParam<SphereCase> {};

TEST_P(SphereOutside, OnlyWhenNoPartCanShow) {
    const SphereCase& c = GetParam();
    EXPECT_EQ(sphereOutside(sceneVolume(), c.x, c.y, c.z, c.radius), c.outside) << c.name;
}

std::string caseName(const ::testing::TestParamInfo<SphereCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Spheres, SphereOutside, ::testing::ValuesIn(kCases), caseName);

}  // namespace
