#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "models/obj_model.h"
#include "obj_test_files.h"

namespace {

std::unique_ptr<ObjModel> readText(const ObjScratchDir& dir, const std::string& obj) {
    std::string printed;
    return readCapturing(dir.write("m.obj", obj), &printed);
}

std::vector<float> entry(const std::vector<float>& array, int32_t index) {
    return std::vector<float>(array.begin() + 3 * index, array.begin() + 3 * index + 3);
}

struct BoxCase {
    const char* name;
    std::string obj;
    float scale;
    std::vector<float> min, max;
};

class ObjNormalizeSize : public testing::TestWithParam<BoxCase> {};

TEST_P(ObjNormalizeSize, CentresAndScalesByAbsoluteBounds) {
    ObjScratchDir dir;
    auto model = readText(dir, GetParam().obj);
    ASSERT_TRUE(model);
    EXPECT_EQ(mdlNormalizeSize(model.get()), GetParam().scale);
    std::vector<float> lo(3, INFINITY), hi(3, -INFINITY);
    for (uint32_t i = 1; i <= model->vertexCount; ++i)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::fmin(lo[a], model->vertices[3 * i + a]);
            hi[a] = std::fmax(hi[a], model->vertices[3 * i + a]);
        }
    EXPECT_EQ(lo, GetParam().min);
    EXPECT_EQ(hi, GetParam().max);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ObjNormalizeSize,
    testing::Values(
        BoxCase{"AcrossZero", "v -1 -1 -1\nv 3 1 1\n", 0.5f, {-1, -0.5f, -0.5f}, {1, 0.5f, 0.5f}},
        // Extents are |max| + |min|: 8, not 4.
        BoxCase{"OneSideOfZero", "v 2 2 2\nv 6 6 6\nv 4 3 5\n", 0.25f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        BoxCase{"AllAtOriginKeepsSize", "v 0 0 0\nv 0 0 0\n", 1.0f, {0, 0, 0}, {0, 0, 0}},
        BoxCase{"SinglePointMovesToOrigin", "v 3 -2 1\n", float(2.0 / 6.0), {0, 0, 0}, {0, 0, 0}}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(ObjNormalizeSizeEmpty, ModelWithoutVerticesIsUnchanged) {
    ObjModel model;
    model.vertices.assign(3, 0.0f);
    EXPECT_EQ(mdlNormalizeSize(&model), 1.0f);
}

struct FacetCase {
    const char* name;
    const char* face;
    std::vector<float> normal;
};

class ObjTriangleNormals : public testing::TestWithParam<FacetCase> {};

TEST_P(ObjTriangleNormals, FollowWinding) {
    ObjScratchDir dir;
    auto model = readText(dir, std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 2 0 0\n") + GetParam().face);
    ASSERT_TRUE(model);
    mdlTriangleNormals(model.get());
    EXPECT_EQ(model->facetNormalCount, 1u);
    EXPECT_EQ(model->triangles[0].facetNormalIndex, 1);
    EXPECT_EQ(entry(model->facetNormals, 1), GetParam().normal);
}

INSTANTIATE_TEST_SUITE_P(
    Facets, ObjTriangleNormals,
    testing::Values(FacetCase{"CounterClockwise", "f 1 2 3\n", {0, 0, 1}},
                    FacetCase{"Clockwise", "f 1 3 2\n", {0, 0, -1}},
                    FacetCase{"ZeroAreaIsZeroNotNaN", "f 1 2 4\n", {0, 0, 0}},
                    FacetCase{"RepeatedVertexIsZero", "f 1 1 2\n", {0, 0, 0}}),
    [](const testing::TestParamInfo<FacetCase>& info) { return std::string(info.param.name); });

const char* const cube =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
    "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\n";

// Every corner at vertex v, with the normal index it was given.
std::vector<int32_t> normalsAt(const ObjModel& m, int32_t v) {
    std::vector<int32_t> out;
    for (const ObjTriangle& t : m.triangles)
        for (int k = 0; k < 3; ++k)
            if (t.vertexIndices[k] == v) out.push_back(t.normalIndices[k]);
    return out;
}

struct AngleCase {
    const char* name;
    float angle;
    uint32_t normalCount;
    bool sharedAtEveryVertex;
};

class ObjVertexNormalsCube : public testing::TestWithParam<AngleCase> {};

TEST_P(ObjVertexNormalsCube, SharesWithinAngleOfReference) {
    ObjScratchDir dir;
    auto model = readText(dir, cube);
    ASSERT_TRUE(model);
    mdlTriangleNormals(model.get());
    mdlVertexNormals(model.get(), GetParam().angle);
    EXPECT_EQ(model->normalCount, GetParam().normalCount);
    EXPECT_EQ(model->normals.size(), 3 * (size_t(model->normalCount) + 1));
    for (int32_t v = 1; v <= 8; ++v) {
        std::vector<int32_t> at = normalsAt(*model, v);
        bool allSame = std::count(at.begin(), at.end(), at[0]) == long(at.size());
        EXPECT_EQ(allSame, GetParam().sharedAtEveryVertex) << "vertex " << v;
        for (int32_t n : at) EXPECT_TRUE(n >= 1 && uint32_t(n) <= model->normalCount);
    }
    if (GetParam().sharedAtEveryVertex) {
        // Vertex 2 lies in one triangle of -z, one of -y and two of +x: each
        // triangle adds its facet once, whatever the area.
        std::vector<float> n = entry(model->normals, normalsAt(*model, 2)[0]);
        const float r6 = std::sqrt(6.0f);
        EXPECT_NEAR(n[0], 2 / r6, 1e-6);
        EXPECT_NEAR(n[1], -1 / r6, 1e-6);
        EXPECT_NEAR(n[2], -1 / r6, 1e-6);
    }
}

// 12 triangles at 8 vertices: 36 corners. At 90 degrees each vertex has one
// shared normal (8). At 89 degrees a vertex shares one normal among the
// triangles of its reference face (both of them at the four vertices on that
// quad's diagonal, one elsewhere: 12 corners) and every other corner gets its
// own copy: 8 + 36 - 12.
INSTANTIATE_TEST_SUITE_P(
    Angles, ObjVertexNormalsCube,
    testing::Values(AngleCase{"NinetyAveragesPerpendicularFaces", 90.0f, 8, true},
                    AngleCase{"EightyNineSeparatesFaces", 89.0f, 8 + 36 - 12, false}),
    [](const testing::TestParamInfo<AngleCase>& info) { return std::string(info.param.name); });

TEST(ObjVertexNormals, CoplanarTrianglesShareTheirFacetNormal) {
    ObjScratchDir dir;
    auto model = readText(dir, "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
    ASSERT_TRUE(model);
    mdlTriangleNormals(model.get());
    mdlVertexNormals(model.get(), 90.0f);
    EXPECT_EQ(model->normalCount, 4u);
    for (uint32_t n = 1; n <= model->normalCount; ++n)
        EXPECT_EQ(entry(model->normals, int32_t(n)), (std::vector<float>{0, 0, 1}));
}

// A folded pair: facets (0,0,1) and (0,0,-1) at the shared edge are exactly
// opposite, never averaged even at 180 degrees; a facet at 135 degrees is.
TEST(ObjVertexNormals, Angle180AveragesAllButOpposite) {
    ObjScratchDir dir;
    auto model = readText(dir, "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 -1\nf 1 2 3\nf 1 3 2\nf 2 4 3\n");
    ASSERT_TRUE(model);
    mdlTriangleNormals(model.get());
    mdlVertexNormals(model.get(), 180.0f);
    // Vertex 1: reference is triangle 1 (0,0,-1); triangle 0 (0,0,1) is opposite.
    std::vector<int32_t> at1 = normalsAt(*model, 1);
    EXPECT_NE(at1[0], at1[1]);
    // Vertex 2: reference triangle 2, whose facet (1,1,1)/sqrt(3) lies 54.7
    // degrees from triangle 0 and 125.3 from triangle 1: all averaged at 180.
    std::vector<int32_t> at2 = normalsAt(*model, 2);
    EXPECT_EQ(at2[0], at2[1]);
    EXPECT_EQ(at2[1], at2[2]);
}

TEST(ObjVertexNormals, LoneVertexReportedAndSkipped) {
    ObjScratchDir dir;
    auto model = readText(dir, "v 0 0 0\nv 5 5 5\nv 1 0 0\nv 0 1 0\nf 1 3 4\n");
    ASSERT_TRUE(model);
    mdlTriangleNormals(model.get());
    testing::internal::CaptureStderr();
    mdlVertexNormals(model.get(), 90.0f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "mdlVertexNormals(): vertex w/o a triangle\n");
    EXPECT_EQ(model->normalCount, 3u);
    EXPECT_EQ(describeTriangles(*model), "1/0/1 3/0/2 4/0/3");
}

// In a triangle naming a vertex twice, both list entries set the first of
// those corners; the other corner keeps the index it had.
TEST(ObjVertexNormals, RepeatedVertexSetsFirstCornerOnly) {
    ObjScratchDir dir;
    auto model = readText(dir, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 1//1 1//1 2//1\n");
    ASSERT_TRUE(model);
    mdlTriangleNormals(model.get());
    mdlVertexNormals(model.get(), 90.0f);
    EXPECT_EQ(model->triangles[1].normalIndices[1], 1);  // kept from the file
    for (const ObjTriangle& t : model->triangles)
        for (float c : entry(model->facetNormals, t.facetNormalIndex)) EXPECT_FALSE(std::isnan(c));
    for (float c : model->normals) EXPECT_FALSE(std::isnan(c));
}

// Any model: at most one normal per corner, every corner of a triangle with
// distinct vertices addresses one, and the arrays have exactly their size.
TEST(ObjVertexNormals, NormalsBoundedByCorners) {
    ObjScratchDir dir;
    std::string obj;
    for (int i = 0; i < 30; ++i) {
        float a = float(i) * 0.7f;
        obj += "v " + std::to_string(std::cos(a)) + " " + std::to_string(std::sin(a)) + " " +
               std::to_string(float(i % 5) * 0.3f) + "\n";
    }
    for (int i = 1; i + 3 <= 30; ++i)
        obj += "f " + std::to_string(i) + " " + std::to_string(i + 1 + i % 2) + " " + std::to_string(i + 3) + "\n";
    auto model = readText(dir, obj);
    ASSERT_TRUE(model);
    mdlNormalizeSize(model.get());
    mdlTriangleNormals(model.get());
    for (float angle : {0.0f, 30.0f, 90.0f, 180.0f}) {
        testing::internal::CaptureStderr();
        mdlVertexNormals(model.get(), angle);
        testing::internal::GetCapturedStderr();
        EXPECT_LE(model->normalCount, 3 * model->triangleCount);
        EXPECT_EQ(model->normals.size(), 3 * (size_t(model->normalCount) + 1));
        for (const ObjTriangle& t : model->triangles)
            for (int32_t n : t.normalIndices) EXPECT_TRUE(n >= 1 && uint32_t(n) <= model->normalCount) << angle;
    }
}

}  // namespace
