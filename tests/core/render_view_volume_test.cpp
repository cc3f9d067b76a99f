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

struct BoxCase {
    const char* name;
    Box3 box;
    bool outside;
};

// A cube of half-size h about (x, y, z).
Box3 cube(double x, double y, double z, double h) { return {{x - h, y - h, z - h}, {x + h, y + h, z + h}}; }

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// At depth d in front of the eye the picture is 0.7698 d wide on each side
// of the centre; its edge plane leans 37.6 degrees. The near plane is at
// z = 49, one unit in front of the eye.
const BoxCase kCases[] = {
    {"ahead", cube(0, 0, 0, 1), false},
    {"near the eye", cube(0, 0, 45, 1), false},
    {"between eye and near plane", cube(0, 0, 49.5, 0.1), true},
    {"reaching past the near plane", cube(0, 0, 49.5, 1), false},
    {"within rounding of the near plane", {{-1, -1, 49.0005}, {1, 1, 49.5}}, false},
    {"behind the eye", cube(0, 0, 60, 1), true},
    {"behind the eye, corners swapped", {{1, 1, 61}, {-1, -1, 59}}, true},
    {"beyond the far plane", cube(0, 0, -960, 1), true},
    {"reaching back from beyond the far plane", cube(0, 0, -960, 20), false},
    {"just past the left edge", cube(-8.5, 0, 40, 0.3), true},
    {"straddling the left edge", cube(-8.5, 0, 40, 0.8), false},
    {"far above", cube(0, 100, 40, 1), true},
    {"nan corner", cube(nan, 0, 0, 1), false},
    {"infinite corner", cube(-inf, 0, 0, 1), false},
    {"infinitely large", cube(0, 0, 60, inf), false},
};

class BoxOutside : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxOutside, OnlyWhenNoPartCanShow) {
    const BoxCase& c = GetParam();
    EXPECT_EQ(boxOutside(sceneVolume(), c.box), c.outside) << c.name;
}

std::string caseName(const ::testing::TestParamInfo<BoxCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxOutside, ::testing::ValuesIn(kCases), caseName);

}  // namespace
