// Drawing models in a real window: the warnings of the mode corrections and the
// material, colour, normal and texture state each mode leaves behind.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "models/scenery.h"
#include "render/frame_update.h"
#include "render/model_draw.h"
#include "render/scenery_draw.h"
#include "world/game_state.h"

namespace {

// Two groups: "hull" in gold, drawn first, and "default" in blue with no
// triangles, drawn last. Faces carry no texture indices.
const char* const modelText =
    "mtllib m.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 1\nvt 0.5 0.5\n"
    "usemtl blue\n"
    "g hull\nusemtl gold\nf 1 2 3\nf 2 4 3\n";
// The blue entry is the one the tests read back, because the model's last group uses it. Its Ns
// 250 is expected as a GL shininess of 32, which is 250 / 1000 of GL's maximum of 128.
const char* const libraryText =
    "newmtl gold\nKa 0.3 0.2 0.1\nKd 0.9 0.7 0.1\nKs 0.5 0.5 0.4\nNs 500\n"
    "newmtl blue\nKa 0.0 0.0 0.2\nKd 0.1 0.2 0.9\nKs 0.1 0.1 0.1\nNs 250\n";

// Writes both texts into a fresh temporary directory, reads the model back and deletes the
// directory before returning. Without the library the text starts just past its mtllib line, so
// the usemtl lines stay but name materials that were not loaded. An unprepared model gets neither
// facet nor vertex normals. The result may be null, which ObjDrawModes asserts against.
std::unique_ptr<ObjModel> loadFixture(bool withLibrary, bool prepared) {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a string
    // literal.
    char pattern[] = "/tmp/vilarota-draw-XXXXXX";
    std::string dir = mkdtemp(pattern);
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the reader opens it.
    std::ofstream(dir + "/m.mtl") << libraryText;
    std::ofstream(dir + "/m.obj") << (withLibrary ? modelText : modelText + std::strlen("mtllib m.mtl\n"));
    MdlReadFailure failure;
    // Keeps the reader's own output apart from what the tests compare. gtest allows one stdout
    // capture at a time, so load fixtures before starting another capture.
    testing::internal::CaptureStdout();
    auto model = mdlReadOBJChecked((dir + "/m.obj").c_str(), &failure);
    testing::internal::GetCapturedStdout();
    std::filesystem::remove_all(dir);
    if (model && prepared) {
        mdlTriangleNormals(model.get());
        mdlVertexNormals(model.get(), 90.0f);
    }
    return model;
}

// GL writes as many floats as the queried state has, up to 16 for a matrix, whatever n says. The
// buffer therefore starts at full size and is cut to n afterwards, so that it compares equal to an
// n-element vector.
std::vector<float> get(GLenum what, int n = 4) {
    std::vector<float> v(16);
    glGetFloatv(what, v.data());
    v.resize(n);
    return v;
}

// A single-valued parameter such as GL_SHININESS fills just the first element and leaves the
// others zero.
std::vector<float> material(GLenum face, GLenum what) {
    std::vector<float> v(4);
    glGetMaterialfv(face, what, v.data());
    return v;
}

// These texts are compared with the whole captured output, newline included, so an extra or
// repeated line fails a case too.
const std::string smoothWarning = "mdlDraw() warning: smooth render mode requested with no normals defined.\n";
const std::string textureWarning =
    "mdlDraw() warning: texture render mode requested with no texture coordinates defined.\n";
const std::string flatSmoothWarning =
    "mdlDraw() warning: flat render mode requested and smooth render mode requested (using smooth).\n";
const std::string colorWarning = "mdlDraw() warning: color render mode requested with no materials defined.\n";
const std::string materialWarning = "mdlDraw() warning: material render mode requested with no materials defined.\n";
const std::string colorMaterialWarning =
    "mdlDraw() warning: color and material render mode requested using only material mode.\n";

// The state expected after the draw: the grey set beforehand, or blue as material or as current
// colour. Blue is expected although its group has no triangles, so a group's material must be sent
// even when the group is empty.
enum class Left { untouched, blueMaterial, blueColor };

struct DrawCase {
    const char* name;
    bool withLibrary, prepared;
    unsigned mode;
    std::string warnings;
    Left left;
    GLboolean colorMaterial;  // GL_COLOR_MATERIAL afterwards (enabled before the call)
    std::vector<float> normal;  // current normal afterwards
};

class ObjDrawModes : public testing::TestWithParam<DrawCase> {};

// Sets known material, colour, normal and texture values, draws once in the case's mode, then
// compares the output and whatever GL state the draw left.
TEST_P(ObjDrawModes, WarnsAndLeavesState) {
    const DrawCase& c = GetParam();
    auto model = loadFixture(c.withLibrary, c.prepared);
    ASSERT_TRUE(model);
    const float grey[4] = {0.25f, 0.25f, 0.25f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, grey);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(0.5f, 0.5f, 0.5f);  // with colour tracking on, this sets the material too
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    // Tracking copies this grey into ambient and diffuse as well, replacing the 0.25 above. That
    // is why the untouched case expects 0.5 in both the material and the current colour.
    glColor4f(0.5f, 0.5f, 0.5f, 1);
    // A marker that no unit normal can equal; it reads back unchanged if the draw sends no normal.
    glNormal3f(7, 7, 7);
    glTexCoord2f(-3, -3);

    testing::internal::CaptureStdout();
    mdlDraw(model.get(), c.mode);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.warnings);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(glIsEnabled(GL_COLOR_MATERIAL), c.colorMaterial);
    // Left on, tracking would let later glColor calls overwrite the material.
    glDisable(GL_COLOR_MATERIAL);
    switch (c.left) {
    case Left::blueMaterial:
        for (GLenum face : {GL_FRONT, GL_BACK}) {
            EXPECT_EQ(material(face, GL_AMBIENT), (std::vector<float>{0, 0, 0.2f, 1}));
            EXPECT_EQ(material(face, GL_DIFFUSE), (std::vector<float>{0.1f, 0.2f, 0.9f, 1}));
            EXPECT_EQ(material(face, GL_SPECULAR), (std::vector<float>{0.1f, 0.1f, 0.1f, 1}));
            EXPECT_EQ(material(face, GL_SHININESS)[0], 32.0f);
        }
        break;
    case Left::blueColor:
        EXPECT_EQ(get(GL_CURRENT_COLOR), (std::vector<float>{0.1f, 0.2f, 0.9f, 1}));
        break;
    case Left::untouched:
        EXPECT_EQ(material(GL_FRONT, GL_DIFFUSE), (std::vector<float>{0.5f, 0.5f, 0.5f, 1}));
        EXPECT_EQ(get(GL_CURRENT_COLOR), (std::vector<float>{0.5f, 0.5f, 0.5f, 1}));
        break;
    }
    EXPECT_EQ(get(GL_CURRENT_NORMAL, 3), c.normal);
    // Faces without texture indices never send texture coordinates.
    EXPECT_EQ(get(GL_CURRENT_TEXTURE_COORDS, 2), (std::vector<float>{-3, -3}));
}

// The last triangle drawn is (2, 4, 3): its facet normal and the smooth normal
// of its last corner, vertex 3.
std::vector<float> lastFacet() {
    // Taken from a second load of the same text, so the expectation follows the normal code and
    // not a typed number. Normals are packed in threes: index 2 would start at float 6.
    auto m = loadFixture(true, true);
    const float* n = &m->facetNormals[3 * size_t(m->triangles[1].facetNormalIndex)];
    return {n[0], n[1], n[2]};
}
std::vector<float> lastSmooth() {
    auto m = loadFixture(true, true);
    // Corner 2 is the third and last of the triangle, so its normal is the one still current after
    // drawing.
    const float* n = &m->normals[3 * size_t(m->triangles[1].normalIndices[2])];
    return {n[0], n[1], n[2]};
}
// Must match the glNormal3f call in WarnsAndLeavesState.
const std::vector<float> untouchedNormal = {7, 7, 7};

// Colour tracking ends up off in exactly the cases that leave the blue material, and stays on in
// the others. Missing normals bring a warning in smooth mode but none in flat mode, where the
// marker normal simply survives. gtest evaluates the table while registering tests, so lastFacet
// and lastSmooth read their files before any test body runs.
INSTANTIATE_TEST_SUITE_P(
    Modes, ObjDrawModes,
    testing::Values(
        DrawCase{"GameModeSilent", true, true, mdlModeSmooth | mdlModeMaterial, "", Left::blueMaterial, GL_FALSE,
                 lastSmooth()},
        DrawCase{"NoLibraryWarnsEveryCall", false, true, mdlModeSmooth | mdlModeMaterial, materialWarning,
                 Left::untouched, GL_TRUE, lastSmooth()},
        DrawCase{"FlatAndSmoothDrawsSmooth", true, true, mdlModeFlat | mdlModeSmooth | mdlModeMaterial,
                 flatSmoothWarning, Left::blueMaterial, GL_FALSE, lastSmooth()},
        DrawCase{"FlatOnly", true, true, mdlModeFlat, "", Left::untouched, GL_TRUE, lastFacet()},
        DrawCase{"ColorAndMaterialUsesMaterial", true, true, mdlModeColor | mdlModeMaterial, colorMaterialWarning,
                 Left::blueMaterial, GL_FALSE, untouchedNormal},
        DrawCase{"ColorTracksDiffuse", true, true, mdlModeColor, "", Left::blueColor, GL_TRUE, untouchedNormal},
        DrawCase{"ColorWithoutLibrary", false, true, mdlModeColor, colorWarning, Left::untouched, GL_TRUE,
                 untouchedNormal},
        DrawCase{"SmoothUnprepared", true, false, mdlModeSmooth | mdlModeMaterial, smoothWarning,
                 Left::blueMaterial, GL_FALSE, untouchedNormal},
        DrawCase{"TextureWithoutFaceIndices", true, true, mdlModeTexture | mdlModeMaterial, "", Left::blueMaterial,
                 GL_FALSE, untouchedNormal},
        DrawCase{"FlatUnprepared", true, false, mdlModeFlat, "", Left::untouched, GL_TRUE, untouchedNormal}),
    [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// The fixture has one vt line, enough to keep TextureWithoutFaceIndices silent even though no face
// uses it. Here the list and its count are emptied together so that they agree, and the texture
// warning must be the sole output.
TEST(ObjDrawTexture, WarnsWithoutTextureCoordinates) {
    auto model = loadFixture(true, true);
    model->texcoords.clear();
    model->texcoordCount = 0;
    testing::internal::CaptureStdout();
    mdlDraw(model.get(), mdlModeTexture | mdlModeSmooth | mdlModeMaterial);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), textureWarning);
}

// drawScenery leaves the dolphins' tint, the matrix stacks as it found them,
// and moves each dolphin one frame.
TEST(ObjDrawScenery, DrawsDolphinsWhereTheyAreAndTheFrameEndMovesThem) {
    Dolphin* dolphins[] = {&dolphin1, &dolphin2, &dolphin3, &dolphin4};
    for (Dolphin* d : dolphins) {
        d->object = SceneryObject();
        d->object.handle = std::make_shared<ModelHandle>();
        d->object.handle->model = loadFixture(true, true);
        d->x = 0;
        d->y = -1;
        d->z = 220;
        d->rising = 1;
    }
    dolphin4.y = -2.0f;  // not drawn, still moved
    dolphin4.rising = 0;
    // Replaces any object an earlier test left here, so its model cannot add to the drawing.
    airplane.object = SceneryObject();
    glMatrixMode(GL_PROJECTION);
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthBefore);
    testing::internal::CaptureStdout();
    drawScenery();
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    std::vector<float> light(4);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, light.data());
    EXPECT_EQ(light, (std::vector<float>{1, 1, 1, 1}));
    // The fixture's materials define no emission, so this tint comes from drawScenery.
    EXPECT_EQ(material(GL_FRONT, GL_EMISSION), (std::vector<float>{0, 0.4f, 1, 1}));
    EXPECT_EQ(dolphin1.y, -1.0f) << "drawing only reads the dolphins";
    game.animationsOn = 1;
    endFrame();
    // The sum is made in double and rounded to float once, and the comparison is exact: a rising
    // dolphin goes from -1 to about -0.99.
    EXPECT_EQ(dolphin1.y, float(-1.0f + 0.01));
    // The placed object holds the height from before the step, one frame behind the path.
    EXPECT_EQ(dolphin1.object.y, -1.0f);
    EXPECT_EQ(dolphin2.x, float(0 + 0.025));
    EXPECT_EQ(dolphin4.y, float(-2.0f - 0.01));
    EXPECT_EQ(dolphin4.object.y, -2.0f);
    // The dolphins are globals; resetting them releases the fixture models before the next test.
    for (Dolphin* d : dolphins) d->object = SceneryObject();
}

// The four dolphins draw one shared model: the picture is the one four
// models read from the same file give, turned dolphins included.
std::vector<unsigned char> dolphinPicture(bool shared) {
    Dolphin* dolphins[] = {&dolphin1, &dolphin2, &dolphin3, &dolphin4};
    std::shared_ptr<ModelHandle> one;
    for (int i = 0; i < 4; ++i) {
        Dolphin* d = dolphins[i];
        d->object = SceneryObject();
        // When sharing, only the first pass loads a model; otherwise each of the four passes does.
        if (!shared || !one) {
            d->object.handle = std::make_shared<ModelHandle>();
            d->object.handle->model = loadFixture(true, true);
            one = d->object.handle;
        }
        d->object.handle = one;
        if (i % 2) d->object.turnBy(3.141592f);
        // Gives x of -3, -1, 1 and 3, all inside the -5 to 5 width of the projection below.
        d->x = float(2 * i - 3);
        d->y = -0.5f;
        d->z = 0;
        d->rising = 1;
    }
    airplane.object = SceneryObject();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-5, 5, -3, 3, -10, 10);
    // Black makes every non-zero byte in the picture count as something drawn.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    drawScenery();
    glDisable(GL_LIGHTING);
    // Pops whichever stack is current, so the projection matrix mode must still be selected after
    // drawScenery.
    glPopMatrix();
    std::vector<unsigned char> pixels(800 * 600 * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    for (Dolphin* d : dolphins) d->object = SceneryObject();
    return pixels;
}

// Two black pictures would also be equal, so the lit count comes first. It counts colour bytes,
// not pixels: more than 1000 bytes means at least 334 lit pixels.
TEST(ObjDrawScenery, SharedDolphinModelDrawsTheSamePicture) {
    std::vector<unsigned char> own = dolphinPicture(false), shared = dolphinPicture(true);
    size_t lit = 0;
    for (unsigned char c : shared) lit += c != 0;
    EXPECT_GT(lit, 1000u) << "the dolphins are in the picture";
    EXPECT_TRUE(own == shared);
}

}  // namespace
