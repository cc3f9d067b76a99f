// GL 1.x primitives split into the triangles, lines and points the web
// render device draws, wide lines as quads, and GLU's sphere as vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/device.h"
#include "render/primitive_batch.h"

namespace {

BatchVertex at(float x, float y, float z = 0) {
    BatchVertex v{};
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    return v;
}

// Vertices on a circle, counter-clockwise seen from +z: any primitive made
// of them faces +z.
std::vector<BatchVertex> fan(int count) {
    std::vector<BatchVertex> v;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * 3.14159265358979 * i / count;
        v.push_back(at(float(std::cos(a)), float(std::sin(a))));
    }
    return v;
}

// Twice the signed area of a triangle seen from +z.
double turn(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    return (b.position[0] - a.position[0]) * (c.position[1] - a.position[1]) -
           (b.position[1] - a.position[1]) * (c.position[0] - a.position[0]);
}

struct SplitCase {
    const char* name;
    unsigned primitive;
    float lineWidth;
    int given, expected;
    BatchMode mode;
};

TEST(PrimitiveBatch, EachPrimitiveBecomesWholeTrianglesLinesOrPoints) {
    const SplitCase cases[] = {
        {"points", RD_POINTS, 1, 3, 3, BatchMode::points},
        {"lines, an odd vertex left over", RD_LINES, 1, 5, 4, BatchMode::lines},
        {"line strip", RD_LINE_STRIP, 1, 4, 6, BatchMode::lines},
        {"line loop, closed", RD_LINE_LOOP, 1, 4, 8, BatchMode::lines},
        {"one-vertex strip draws nothing", RD_LINE_STRIP, 1, 1, 0, BatchMode::lines},
        {"triangles, an incomplete one left over", RD_TRIANGLES, 1, 7, 6, BatchMode::triangles},
        {"triangle strip", RD_TRIANGLE_STRIP, 1, 5, 9, BatchMode::triangles},
        {"quads, an incomplete one left over", RD_QUADS, 1, 10, 12, BatchMode::triangles},
        {"quad strip", RD_QUAD_STRIP, 1, 6, 12, BatchMode::triangles},
        {"wide lines: a quad a segment", RD_LINES, 2, 4, 12, BatchMode::triangles},
        {"wide strip", RD_LINE_STRIP, 3, 3, 12, BatchMode::triangles},
        {"wide points stay points", RD_POINTS, 2, 2, 2, BatchMode::points},
    };
    for (const SplitCase& c : cases) {
        std::vector<BatchVertex> out;
        appendPrimitive(c.primitive, c.lineWidth, fan(c.given), out);
        EXPECT_EQ(out.size(), size_t(c.expected)) << c.name;
        EXPECT_EQ(batchModeOf(c.primitive, c.lineWidth), c.mode) << c.name;
    }
}

TEST(PrimitiveBatch, FilledShapesKeepTheirFacingAndCoverTheirArea) {
    // A quad, a convex polygon as a strip and a quad strip of two quads,
    // all counter-clockwise: every triangle must be, and together they cover
    // the shape once.
    struct Shape {
        unsigned primitive;
        std::vector<BatchVertex> vertices;
        double area;
    };
    const Shape shapes[] = {
        {RD_QUADS, {at(0, 0), at(2, 0), at(2, 1), at(0, 1)}, 2},
        {RD_TRIANGLE_STRIP, {at(0, 0), at(2, 0), at(0, 1), at(2, 1), at(0, 3)}, 4},
        {RD_QUAD_STRIP, {at(0, 0), at(0, 1), at(1, 0), at(1, 1), at(3, 0), at(3, 1)}, -3},
    };
    for (const Shape& s : shapes) {
        std::vector<BatchVertex> out;
        appendPrimitive(s.primitive, 1, s.vertices, out);
        double area = 0;
        for (size_t i = 0; i + 2 < out.size(); i += 3) {
            const double t = turn(out[i], out[i + 1], out[i + 2]) / 2;
            EXPECT_EQ(t > 0, s.area > 0) << "primitive " << s.primitive << ", triangle " << i / 3;
            area += t;
        }
        EXPECT_DOUBLE_EQ(area, s.area) << "primitive " << s.primitive;
    }
}

TEST(PrimitiveBatch, AWideLinesCornersKnowTheOtherEndAndTheirSide) {
    std::vector<BatchVertex> line = {at(1, 2, 3), at(7, 2, 3)};
    line[0].color[0] = 0.25f;  // a corner keeps its own end's colour
    std::vector<BatchVertex> out;
    appendPrimitive(RD_LINES, 3, line, out);
    ASSERT_EQ(out.size(), 6u);
    int sides[2][2] = {};  // [end][negative side]
    for (const BatchVertex& v : out) {
        const int end = v.position[0] == 1 ? 0 : 1;
        const BatchVertex& other = line[1 - end];
        EXPECT_EQ(v.position[0], line[end].position[0]);
        EXPECT_EQ(v.color[0], line[end].color[0]);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(v.across[k], other.position[k]);
        EXPECT_EQ(std::fabs(v.across[3]), 1.5f);
        ++sides[end][v.across[3] < 0];
    }
    // Two triangles: each end has a corner on either side.
    for (auto& end : sides) {
        EXPECT_GT(end[0], 0);
        EXPECT_GT(end[1], 0);
    }
    // A line one pixel wide or less is a line, with nothing across.
    out.clear();
    appendPrimitive(RD_LINES, 1, line, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].across[3], 0);
}

TEST(PrimitiveBatch, TheSphereIsGlusSmoothAndTexturedFromBottomToTop) {
    const int slices = 8, stacks = 5;
    const float radius = 30;
    const std::vector<SphereVertex> v = sphereStrips(radius, slices, stacks);
    ASSERT_EQ(v.size(), size_t(stacks * 2 * (slices + 1)));
    for (const SphereVertex& p : v) {
        const double length = std::sqrt(p.normal[0] * p.normal[0] + p.normal[1] * p.normal[1] + p.normal[2] * p.normal[2]);
        EXPECT_NEAR(length, 1, 1e-6);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.position[k], radius * p.normal[k], 1e-4);
        // t climbs from 0 at the bottom pole to 1 at the top with the angle.
        const double down = std::acos(std::max(-1.0, std::min(1.0, double(p.position[2]) / radius)));
        EXPECT_NEAR(p.texCoord[1], 1 - down / 3.14159265358979, 1e-5);
        EXPECT_GE(p.texCoord[0], 0);
        EXPECT_LE(p.texCoord[0], 1);
    }
    // Each strip: lower row first, then upper; the first strip starts at the
    // top pole, the last ends at the bottom one.
    EXPECT_EQ(v[1].texCoord[1], 1);
    EXPECT_EQ(v[1].position[2], radius);
    EXPECT_EQ(v[v.size() - 2].texCoord[1], 0);
    EXPECT_EQ(v[v.size() - 2].position[2], -radius);
    // s goes once around: 1 at the seam, 0 where the strip closes on it.
    EXPECT_EQ(v[0].texCoord[0], 1);
    EXPECT_EQ(v[2 * slices].texCoord[0], 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(v[0].position[k], v[2 * slices].position[k]);
    // A strip between the poles drawn as triangles: every one faces out.
    std::vector<BatchVertex> strip, out;
    for (int i = 0; i < 2 * (slices + 1); ++i) {
        const SphereVertex& p = v[2 * (slices + 1) + i];
        strip.push_back(at(p.position[0], p.position[1], p.position[2]));
    }
    appendPrimitive(RD_QUAD_STRIP, 1, strip, out);
    ASSERT_EQ(out.size(), size_t(slices * 6));
    for (size_t i = 0; i < out.size(); i += 3) {
        const float* a = out[i].position;
        const float* b = out[i + 1].position;
        const float* c = out[i + 2].position;
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        EXPECT_GT(n[0] * (a[0] + b[0] + c[0]) + n[1] * (a[1] + b[1] + c[1]) + n[2] * (a[2] + b[2] + c[2]), 0)
            << "triangle " << i / 3;
    }

    for (const auto& bad : {sphereStrips(0, 8, 5), sphereStrips(1, 1, 5), sphereStrips(1, 8, 0)}) EXPECT_TRUE(bad.empty());
}

}  // namespace
