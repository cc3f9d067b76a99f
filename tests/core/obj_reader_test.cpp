/*
 * Feeds small OBJ and material texts to the model reader and compares the model, the printed
 * messages and the reported failure with what is expected. The parsing cases write their text to a
 * scratch folder and read it through readCapturing, which gives back both the model and what was
 * printed, while the size, garbage and triangle cap cases hand text in memory to mdlParseOBJ along
 * with a function that loads material libraries. Triangles and groups are compared as one short
 * string, so a single expectation covers indices, order and group membership. Bad faces only cost
 * a warning, while graver failures yield no model, and endsProgram tells those that make
 * mdlReadOBJ exit from those that do not.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "models/obj_model.h"
#include "obj_test_files.h"

namespace {

// Five vertices and no face, ending in a line break so that a case can append its own statements.
// Index 5 is thus the last valid one, and 6 or 99 is out of range unless a case adds vertices.
const char* const square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\n";

// Triangles are written as vertex/texture/normal for each corner, with 0 for an index not given
// and ";" between triangles. Groups are written as [name]material:triangles with "|" between them,
// the newest first and the default group last. A group name keeps the blank that follows the "g",
// so "g wing" is listed as "[ wing]".
struct FaceCase {
    const char* name;
    std::string obj;
    const char* triangles;
    const char* groups;
};

class ObjReaderFaces : public testing::TestWithParam<FaceCase> {};

// Besides the two strings, checks that the stored count equals the array's size, that the groups
// together hold as many triangles as the model, and that a well-formed or repairable face prints
// nothing.
TEST_P(ObjReaderFaces, BuildsTrianglesAndGroups) {
    ObjScratchDir dir;
    std::string printed;
    auto model = readCapturing(dir.write("m.obj", GetParam().obj), &printed);
    ASSERT_TRUE(model);
    EXPECT_EQ(describeTriangles(*model), GetParam().triangles);
    EXPECT_EQ(describeGroups(*model), GetParam().groups);
    EXPECT_EQ(model->triangleCount, model->triangles.size());
    // Walks the list by its links, so a triangle put in two groups or in none shows up as a wrong
    // sum.
    uint32_t inGroups = 0;
    for (const ObjGroup* g = model->groups; g; g = g->next) inGroups += g->triangleCount;
    EXPECT_EQ(inGroups, model->triangleCount);
    EXPECT_EQ(printed, "");
}

// Three entries make relative indices easy to check: once they are read, -1 means 3 and -3 means
// 1, while 4 and -9 address nothing.
const std::string normals3 = "vn 0 0 1\nvn 0 1 0\nvn 1 0 0\n";
const std::string texcoords3 = "vt 0 0\nvt 1 0\nvt 1 1\n";

// A face of n corners gives n - 2 triangles that share its first corner: "f 1 2 3 4 5" gives 1 2
// 3, 1 3 4 and 1 4 5. A relative index is resolved when its face is read. With three vertices
// read, -3 is vertex 1; once a fourth is read, -4 is vertex 1 and -1 is vertex 4. A group named
// again takes further triangles in its old place in the list, so "a" ends up with 0 and 2 behind
// the newer "b".
INSTANTIATE_TEST_SUITE_P(
    Faces, ObjReaderFaces,
    testing::Values(
        FaceCase{"NoGroupsGoToDefault", std::string(square) + "f 1 2 3\n", "1/0/0 2/0/0 3/0/0",
                 "[default]0:0"},
        FaceCase{"QuadIsFanOfTwo", std::string(square) + "f 1 2 3 4\n",
                 "1/0/0 2/0/0 3/0/0;1/0/0 3/0/0 4/0/0", "[default]0:0,1"},
        FaceCase{"PentagonSharesFirstVertex", std::string(square) + "f 1 2 3 4 5\n",
                 "1/0/0 2/0/0 3/0/0;1/0/0 3/0/0 4/0/0;1/0/0 4/0/0 5/0/0", "[default]0:0,1,2"},
        FaceCase{"ReversedWindingKept", std::string(square) + "f 4 3 2 1\n",
                 "4/0/0 3/0/0 2/0/0;4/0/0 2/0/0 1/0/0", "[default]0:0,1"},
        FaceCase{"RelativeIndicesCountBack", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf -3 -2 -1\nv 0 1 0\nf -4 -1 -2\n",
                 "1/0/0 2/0/0 3/0/0;1/0/0 4/0/0 3/0/0", "[default]0:0,1"},
        FaceCase{"VertexNormalLeavesTextureUnset", std::string(square) + normals3 + "f 1//1 2//2 3//-1\n",
                 "1/0/1 2/0/2 3/0/3", "[default]0:0"},
        FaceCase{"VertexTextureLeavesNormalUnset", std::string(square) + texcoords3 + "f 1/3 2/2 3/1 4/-3\n",
                 "1/3/0 2/2/0 3/1/0;1/3/0 3/1/0 4/1/0", "[default]0:0,1"},
        FaceCase{"VertexTextureNormalSetsAll",
                 std::string(square) + texcoords3 + normals3 + "f 1/1/3 2/2/2 3/3/1\n", "1/1/3 2/2/2 3/3/1",
                 "[default]0:0"},
        // A later vertex that yields fewer numbers keeps the previous vertex's others.
        FaceCase{"PartialVertexKeepsPreviousNormal",
                 std::string(square) + normals3 + "f 1//1 2//2 3//3 4\n", "1/0/1 2/0/2 3/0/3;1/0/1 3/0/3 4/0/3",
                 "[default]0:0,1"},
        // The word that ends a face is read as the next statement.
        FaceCase{"FaceEndsAtNextKeyword", std::string(square) + "f 1 2 3 g wing\nf 1 3 4\n",
                 "1/0/0 2/0/0 3/0/0;1/0/0 3/0/0 4/0/0", "[ wing]0:1|[default]0:0"},
        FaceCase{"RepeatedGroupCollectsTriangles",
                 std::string(square) + "g a\nf 1 2 3\ng b\nf 1 3 4\ng a\nf 2 3 4\n",
                 "1/0/0 2/0/0 3/0/0;1/0/0 3/0/0 4/0/0;2/0/0 3/0/0 4/0/0", "[ b]0:1|[ a]0:0,2|[default]0:"},
        FaceCase{"BlankPrefixesMakeDifferentGroups", std::string(square) + "g wing\nf 1 2 3\ng  wing\nf 1 3 4\n",
                 "1/0/0 2/0/0 3/0/0;1/0/0 3/0/0 4/0/0", "[  wing]0:1|[ wing]0:0|[default]0:"},
        FaceCase{"EmptyGroupName", std::string(square) + "g\nf 1 2 3\n", "1/0/0 2/0/0 3/0/0",
                 "[]0:0|[default]0:"},
        FaceCase{"LastLineWithoutBreakLosesLastCharacter", std::string(square) + "f 1 2 3\ng wing",
                 "1/0/0 2/0/0 3/0/0", "[ win]0:|[default]0:0"},
        FaceCase{"WindowsLineEndKeepsCarriageReturn", std::string(square) + "g wing\r\nf 1 2 3\n",
                 "1/0/0 2/0/0 3/0/0", "[ wing\r]0:0|[default]0:"},
        // Indices name entries of the whole file, read yet or not; relative
        // ones count back from what has been read.
        FaceCase{"VertexDefinedLaterInFile", "v 0 0 0\nv 1 0 0\nf 1 2 3\nv 1 1 0\nf -1 -2 -3\n",
                 "1/0/0 2/0/0 3/0/0;3/0/0 2/0/0 1/0/0", "[default]0:0,1"},
        FaceCase{"FacesBeforeAllVertices", "f 3 2 1 4\nf 1//2 2//1 3//2\n" + std::string(square) + normals3,
                 "3/0/0 2/0/0 1/0/0;3/0/0 1/0/0 4/0/0;1/0/2 2/0/1 3/0/2", "[default]0:0,1,2"},
        FaceCase{"TextureDefinedLaterInFile", std::string(square) + "f 1/3 2/2 3/1\n" + texcoords3,
                 "1/3/0 2/2/0 3/1/0", "[default]0:0"},
        // A bad normal or texture index becomes 0 ("not given"); the face stays.
        FaceCase{"NormalWithoutNormals", std::string(square) + "f 1//1 2//1 3//1\n", "1/0/0 2/0/0 3/0/0",
                 "[default]0:0"},
        FaceCase{"NormalBeyondFile", std::string(square) + normals3 + "f 1//4 2//3 3//0 4//-9\n",
                 "1/0/0 2/0/3 3/0/0;1/0/0 3/0/0 4/0/0", "[default]0:0,1"},
        FaceCase{"TextureBeyondFile", std::string(square) + "vt 0 0\nf 1/1 2/2 3/1\n", "1/1/0 2/0/0 3/1/0",
                 "[default]0:0"},
        FaceCase{"BadTextureAndNormalKeepVertices",
                 std::string(square) + texcoords3 + normals3 + "f 1/7/1 2/-4/9 3/3/-4\n", "1/0/1 2/0/0 3/3/0",
                 "[default]0:0"}),
    [](const testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

// Faces with a vertex index that addresses no vertex of the file are dropped
// with a warning naming the file; the rest of the model is kept.
struct BadFaceCase {
    const char* name;
    std::string obj;
    // What is left after the bad faces are gone, empty if no face survives.
    const char* triangles;
    // Also the number of warnings expected, since a dropped face prints one line however many of
    // its corners are bad.
    int dropped;
};

class ObjReaderBadFaces : public testing::TestWithParam<BadFaceCase> {};

// The whole face goes, not just the corner at fault: "f 1 2 3 4 99" leaves no triangle, although
// its first four corners are valid. The read itself still succeeds.
TEST_P(ObjReaderBadFaces, DropsFaceAndWarns) {
    ObjScratchDir dir;
    std::string printed;
    std::string file = dir.write("m.obj", GetParam().obj);
    auto model = readCapturing(file, &printed);
    ASSERT_TRUE(model);
    EXPECT_EQ(describeTriangles(*model), GetParam().triangles);
    std::string warning = "mdlFillPass(): dropped a face with a vertex index out of range in \"" + file + "\".\n";
    std::string expected;
    for (int i = 0; i < GetParam().dropped; ++i) expected += warning;
    EXPECT_EQ(printed, expected);
    // A dropped face must leave its group as well. If only the model's count were put back, the
    // group would still refer to triangles that are gone.
    uint32_t inGroups = 0;
    for (const ObjGroup* g = model->groups; g; g = g->next) inGroups += g->triangleCount;
    EXPECT_EQ(inGroups, model->triangleCount);
}

// A relative index k becomes count + 1 + k: with three vertices read, -4 gives 0, which is no
// vertex. With two read, -3 gives 0 as well, even though a third vertex follows later in the file.
// An absolute index is held against the whole file instead. The huge index does not fit in 32 bits
// and must be dropped, not wrapped into range.
INSTANTIATE_TEST_SUITE_P(
    BadInput, ObjReaderBadFaces,
    testing::Values(
        BadFaceCase{"IndexZero", std::string(square) + "f 0 1 2\nf 1 2 3\n", "1/0/0 2/0/0 3/0/0", 1},
        BadFaceCase{"IndexBeyondFile", "v 0 0 0\nv 1 0 0\nf 1 2 4\nv 1 1 0\nf 1 2 3\n", "1/0/0 2/0/0 3/0/0", 1},
        BadFaceCase{"LaterVertexOutOfRange", std::string(square) + "f 1 2 3 4 99\n", "", 1},
        BadFaceCase{"RelativeBeforeFirst", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf -4 -2 -1\n", "", 1},
        BadFaceCase{"HugeIndex", std::string(square) + "f 1 2 99999999999\n", "", 1},
        BadFaceCase{"RelativeCountsOnlyWhatWasRead", "v 0 0 0\nv 1 0 0\nf -1 -2 -3\nv 1 1 0\n", "", 1},
        BadFaceCase{"BadNormalDoesNotSaveBadVertex", std::string(square) + normals3 + "f 1//1 2//2 6//3\n", "",
                    1},
        BadFaceCase{"FaceWithoutNumbers", std::string(square) + "f\n", "", 1},
        BadFaceCase{"FaceAtEndOfFile", std::string(square) + "f", "", 1},
        BadFaceCase{"GarbageVertex", std::string(square) + "f a b c\nf 1 2 3\n", "1/0/0 2/0/0 3/0/0", 1},
        // Two vertices still make a triangle: the missing one repeats the last read.
        BadFaceCase{"TwoVerticesRepeatLast", std::string(square) + "f 1 2\n", "1/0/0 2/0/0 2/0/0", 0}),
    [](const testing::TestParamInfo<BadFaceCase>& info) { return std::string(info.param.name); });

// Entry 0 of an array is a placeholder, so an index from the file can be used directly and 0 can
// mean "not given".
TEST(ObjReaderStatements, VerticesAndArraysAreOneBased) {
    ObjScratchDir dir;
    std::string printed;
    auto model = readCapturing(
        dir.write("m.obj", "# comment\nv 1 2 3\nv -4.5 5e1 .25\nvn 0 0 1\nvt 0.5 0.25\nf 1 2 2\n"), &printed);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->path, dir.path("m.obj"));
    EXPECT_EQ(model->vertexCount, 2u);
    // Two vertices and the placeholder, three floats apiece: (2 + 1) * 3 = 9. Vertex i starts at 3
    // * i, which is why the comparison skips the first three floats.
    ASSERT_EQ(model->vertices.size(), 9u);
    EXPECT_EQ(std::vector<float>(model->vertices.begin() + 3, model->vertices.end()),
              (std::vector<float>{1, 2, 3, -4.5f, 50, 0.25f}));
    EXPECT_EQ(model->normalCount, 1u);
    EXPECT_EQ(model->normals.size(), 6u);
    EXPECT_EQ(model->texcoordCount, 1u);
    // A texture coordinate has two floats, so entry 1 starts at 2 and not at 3.
    EXPECT_EQ(std::vector<float>(model->texcoords.begin() + 2, model->texcoords.end()),
              (std::vector<float>{0.5f, 0.25f}));
    // Reading computes no facet normals; they stay absent until mdlTriangleNormals is called on
    // the model.
    EXPECT_EQ(model->facetNormalCount, 0u);
    EXPECT_TRUE(model->facetNormals.empty());
    EXPECT_EQ(model->materialCount, 0u);
    EXPECT_EQ(model->materialLibraryName, "");
}

// Normals and texture coordinates get no placeholder entry when the file has none, so code must
// check the count or the index before it reads entry 0. The default group is there even without a
// single face.
TEST(ObjReaderStatements, AbsentArraysStayEmpty) {
    ObjScratchDir dir;
    std::string printed;
    auto model = readCapturing(dir.write("m.obj", "v 1 2 3\n"), &printed);
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->normals.empty());
    EXPECT_TRUE(model->texcoords.empty());
    EXPECT_EQ(describeGroups(*model), "[default]0:");
}

// The rest of a line is skipped 127 characters at a time: what lies beyond is
// read as new statements.
struct LongLineCase {
    const char* name;
    std::string obj;
    // The vertex count shows whether a "v" statement was swallowed with the skipped part or read
    // as a statement of its own.
    uint32_t vertices;
};

class ObjReaderLongLines : public testing::TestWithParam<LongLineCase> {};

TEST_P(ObjReaderLongLines, SkipsOnly127Characters) {
    ObjScratchDir dir;
    std::string printed;
    auto model = readCapturing(dir.write("m.obj", GetParam().obj), &printed);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->vertexCount, GetParam().vertices);
}

// After the "#", 126 blanks and the "v" make up the 127 characters skipped, so what follows starts
// with "5" and adds no vertex. With 127 blanks the skip ends just before the "v", which is then
// read as a vertex. The group line works the same way: the blank after "g" and 126 letters fill
// the 127. A number of 201 digits still counts as one coordinate, so the line after it is read
// normally.
INSTANTIATE_TEST_SUITE_P(
    LongLines, ObjReaderLongLines,
    testing::Values(
        LongLineCase{"RestOf126FitsWithStatement", "#" + std::string(126, ' ') + "v 5 6 7\n", 0},
        LongLineCase{"RestOf127SpillsStatement", "#" + std::string(127, ' ') + "v 5 6 7\n", 1},
        LongLineCase{"LongWordIsSplit", std::string(300, 'x') + "\nv 1 2 3\n", 1},
        LongLineCase{"LongGroupLineSpills", "g " + std::string(126, 'w') + "v 1 2 3\n", 1},
        LongLineCase{"LongNumberRead", "v 1" + std::string(200, '0') + " 2 3\nv 4 5 6\n", 2}),
    [](const testing::TestParamInfo<LongLineCase>& info) { return std::string(info.param.name); });

// The 127 characters taken are the blank and 126 letters. The last of them is cut off as if it
// were the line break, which leaves the blank and 125 letters. The other 74 letters are read as an
// unknown statement and ignored.
TEST(ObjReaderStatements, LongGroupNameIsCutTo126) {
    ObjScratchDir dir;
    std::string printed;
    auto model = readCapturing(dir.write("m.obj", "g " + std::string(200, 'w') + "\n"), &printed);
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->groups);
    EXPECT_EQ(model->groups->name, " " + std::string(125, 'w'));
}

// ---- where the file ends ----

// `tail` as the very end of a file exactly `pages` memory pages long, after
// comment lines: no byte, not even a NUL, follows the last statement.
std::string endingAtPageEnd(const std::string& tail, size_t pages) {
    // When a file is mapped, the rest of its last page reads as zeros, which would hide a read
    // past the end; a file that fills its pages leaves no such rest. The tail must be shorter than
    // the pages, because the subtractions below are unsigned and would wrap.
    size_t size = pages * size_t(sysconf(_SC_PAGESIZE));
    // Filler lines are 100 characters with their break, below the 127 at which a skipped line
    // would spill into a new statement.
    std::string text;
    while (size - tail.size() - text.size() > 100) text += "#" + std::string(98, 'x') + "\n";
    // Between 1 and 100 characters are left here. With pages of 4096 bytes and a tail of 29, 4067
    // are to be filled: 40 full lines leave 67.
    size_t rest = size - tail.size() - text.size();
    // The last filler line needs two characters for "#" and the break. A rest of one takes a bare
    // line break instead, since rest - 2 would wrap.
    text += rest > 1 ? "#" + std::string(rest - 2, 'x') + "\n" : std::string(rest, '\n');
    return text + tail;
}

struct FileEndCase {
    const char* name;
    std::string obj;
    const char* triangles;
    const char* groups;
    std::vector<float> vertices;  // from entry 1
};

class ObjReaderFileEnds : public testing::TestWithParam<FileEndCase> {};

// Compares the coordinates as well as the indices, because a number cut one character short would
// still parse: 9.125 would quietly become 9.12.
TEST_P(ObjReaderFileEnds, LastStatementReadToLastByte) {
    ObjScratchDir dir;
    std::string printed;
    MdlReadFailure failure;
    auto model = readCapturing(dir.write("m.obj", GetParam().obj), &printed, &failure);
    ASSERT_TRUE(model) << failure.message;
    EXPECT_EQ(printed, "");
    EXPECT_EQ(describeTriangles(*model), GetParam().triangles);
    EXPECT_EQ(describeGroups(*model), GetParam().groups);
    // The 3 is for the placeholder entry, which the vertex array has even when the file is empty.
    ASSERT_EQ(model->vertices.size(), GetParam().vertices.size() + 3);
    EXPECT_EQ(std::vector<float>(model->vertices.begin() + 3, model->vertices.end()), GetParam().vertices);
}

// The page cases end inside a coordinate, inside a face index and in a vertex line with a
// coordinate missing, so reading a number and looking for the next one are both tried with nothing
// behind the text.
INSTANTIATE_TEST_SUITE_P(
    FileEnds, ObjReaderFileEnds,
    testing::Values(
        FileEndCase{"Empty", "", "", "[default]0:", {}},
        FileEndCase{"NoLineBreakAfterFace", "v 0 0 0\nv 1 0 0\nv 7 8 9.125\nf 1 2 3", "1/0/0 2/0/0 3/0/0",
                    "[default]0:0", {0, 0, 0, 1, 0, 0, 7, 8, 9.125f}},
        // The group line's last character is cut as if it were its line break.
        FileEndCase{"NoLineBreakAfterGroup", "v 0 0 0\nv 1 0 0\nv 7 8 9.125\nf 1 2 3\ng tail",
                    "1/0/0 2/0/0 3/0/0", "[ tai]0:|[default]0:0", {0, 0, 0, 1, 0, 0, 7, 8, 9.125f}},
        FileEndCase{"PageEndInVertexNumber", endingAtPageEnd("v 0 0 0\nv 1 0 0\nf 1 2 3\nv 7 8 9.125", 2),
                    "1/0/0 2/0/0 3/0/0", "[default]0:0", {0, 0, 0, 1, 0, 0, 7, 8, 9.125f}},
        FileEndCase{"PageEndInFaceIndex", endingAtPageEnd("v 0 0 0\nv 1 0 0\nv 7 8 9.125\nf 3 1 2", 1),
                    "3/0/0 1/0/0 2/0/0", "[default]0:0", {0, 0, 0, 1, 0, 0, 7, 8, 9.125f}},
        // The missing coordinate keeps its 0.
        FileEndCase{"PageEndInVertexLine", endingAtPageEnd("v 0 0 0\nv 1 0 0\nf 1 2 3\nv 7 8", 1),
                    "1/0/0 2/0/0 3/0/0", "[default]0:0", {0, 0, 0, 1, 0, 0, 7, 8, 0}}),
    [](const testing::TestParamInfo<FileEndCase>& info) { return std::string(info.param.name); });

// ---- materials ----

const char* const library =
    "# two materials\n"
    "Kd 0.1 0.2 0.3\n"
    "newmtl red\n"
    "Ka 0.5 0 0\nKd 1 0 0\nKs 0.25 0.5 0.75\nNs 1000\n"
    "Ke 9 9 9\nd 0.5\nillum 2\nmap_Kd red.bmp\n"
    "newmtl glass\n"
    "Ns 1000\nNi 1.5\n";

// The library name is taken relative to the model's folder: "m.mtl" named in sub/m.obj is found as
// sub/m.mtl.
TEST(ObjReaderMaterials, ReadsLibraryBesideModel) {
    ObjScratchDir dir;
    dir.write("sub/m.mtl", library);
    std::string printed;
    auto model = readCapturing(
        dir.write("sub/m.obj", std::string(square) + "mtllib m.mtl\ng hull\nusemtl glass\nf 1 2 3\n"), &printed);
    ASSERT_TRUE(model);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(model->materialLibraryName, "m.mtl");
    // The two named materials come after a default one at index 0, which is there whatever the
    // library holds.
    ASSERT_EQ(model->materialCount, 3u);
    // Statements ahead of the first newmtl go to the default material, hence its diffuse colour
    // from the file. Its ambient colour and shininess have no statement and show the initial
    // values.
    const ObjMaterial& def = model->materials[0];
    EXPECT_EQ(def.name, "default");
    EXPECT_EQ(std::vector<float>(def.diffuse, def.diffuse + 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(std::vector<float>(def.ambient, def.ambient + 4), (std::vector<float>{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(def.shininess, 65.0f);
    const ObjMaterial& red = model->materials[1];
    EXPECT_EQ(red.name, "red");
    // The fourth component stays 1: the file gives three numbers, and the "d 0.5" of this material
    // does not change it.
    EXPECT_EQ(std::vector<float>(red.ambient, red.ambient + 4), (std::vector<float>{0.5f, 0, 0, 1}));
    EXPECT_EQ(std::vector<float>(red.diffuse, red.diffuse + 4), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(std::vector<float>(red.specular, red.specular + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    // Ns runs from 0 to 1000 in the file and is scaled to 128: 1000 / 1000 * 128 = 128.
    EXPECT_EQ(red.shininess, 128.0f);
    const ObjMaterial& glass = model->materials[2];
    EXPECT_EQ(glass.name, "glass");
    // The "Ni 1.5" line sets the shininess too and replaces the earlier "Ns 1000", giving about
    // 0.192. The value is rounded to float after each step, since the comparison is exact.
    float expected = float(1.5f / 1000.0);
    expected = float(expected * 128.0);
    EXPECT_EQ(glass.shininess, expected);
    EXPECT_EQ(describeGroups(*model), "[ hull]2:0|[default]0:");
}

// The material belongs to the group, not to the triangle, so the last usemtl within a group
// decides. Triangle 0 is read before "usemtl glass" yet ends up with material 2. The usemtl ahead
// of the first "g" goes to the default group, and the unknown name gives group b material 0.
TEST(ObjReaderMaterials, UseInMiddleOfGroupGivesWholeGroupItsMaterial) {
    ObjScratchDir dir;
    dir.write("m.mtl", library);
    std::string printed;
    auto model = readCapturing(dir.write("m.obj", std::string(square) +
                                                      "mtllib m.mtl\nusemtl red\ng a\nf 1 2 3\nusemtl glass\n"
                                                      "f 1 3 4\ng b\nf 2 3 4\nusemtl nothing\n"),
                               &printed);
    ASSERT_TRUE(model);
    EXPECT_EQ(describeGroups(*model), "[ b]0:2|[ a]2:0,1|[default]1:");
    EXPECT_EQ(printed, "mdlFindMaterial():  can't find material \"nothing\".\n");
}

// The groups hold material 0 here although the material array is empty, so whoever looks up a
// group's material must check materialCount first.
TEST(ObjReaderMaterials, WithoutLibraryEveryUsePrintsAndKeepsDefault) {
    ObjScratchDir dir;
    std::string printed;
    auto model = readCapturing(dir.write("m.obj", std::string(square) + "usemtl red\nf 1 2 3\nusemtl blue\n"),
                               &printed);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->materialCount, 0u);
    EXPECT_TRUE(model->materials.empty());
    EXPECT_EQ(printed,
              "mdlFindMaterial():  can't find material \"red\".\n"
              "mdlFindMaterial():  can't find material \"blue\".\n");
    EXPECT_EQ(describeGroups(*model), "[default]0:0");
}

// The default material and "three" make two; nothing of the first library is kept. The failed
// lookup of "one" also undoes the earlier "usemtl three", taking the group from material 1 back to
// 0.
TEST(ObjReaderMaterials, SecondLibraryReplacesFirst) {
    ObjScratchDir dir;
    dir.write("a.mtl", "newmtl one\nnewmtl two\n");
    dir.write("b.mtl", "newmtl three\n");
    std::string printed;
    auto model = readCapturing(dir.write("m.obj", std::string(square) + "mtllib a.mtl\nmtllib b.mtl\n"
                                                                        "usemtl three\nf 1 2 3\nusemtl one\n"),
                               &printed);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->materialLibraryName, "b.mtl");
    ASSERT_EQ(model->materialCount, 2u);
    EXPECT_EQ(model->materials[1].name, "three");
    EXPECT_EQ(printed, "mdlFindMaterial():  can't find material \"one\".\n");
    EXPECT_EQ(describeGroups(*model), "[default]0:0");
}

TEST(ObjReaderMaterials, PathWithoutSlashUsesWorkingDirectory) {
    ObjScratchDir dir;
    dir.write("m.mtl", "newmtl here\n");
    dir.write("m.obj", "mtllib m.mtl\n");
    // The working directory belongs to the whole process, so it is saved here and put back right
    // after the read, ahead of the checks on the model that could leave the test early.
    char previous[4096];
    ASSERT_TRUE(getcwd(previous, sizeof previous));
    ASSERT_EQ(chdir(dir.path("").c_str()), 0);
    std::string printed;
    auto model = readCapturing("m.obj", &printed);
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->path, "m.obj");
    ASSERT_EQ(model->materialCount, 2u);
    EXPECT_EQ(model->materials[1].name, "here");
}

TEST(ObjReaderMaterials, MisplacedStatementsNeverOverrunMaterials) {
    ObjScratchDir dir;
    // Numbers followed by further statements on the same line. After "Ks 1" the
    // next real is tried on "newmtl": its "ne" is taken as a failed "nan", so the
    // rest "wmtl c" is an unknown statement and c is no material.
    dir.write("m.mtl", "Kd 1 1 1 newmtl a\nNs 5 newmtl b\nKs 1 newmtl c\nnewmtl\nKd x y z\nNs\n");
    std::string printed;
    auto model = readCapturing(dir.write("m.obj", "mtllib m.mtl\n"), &printed);
    ASSERT_TRUE(model);
    // The default material, a, b and the nameless one from the bare "newmtl" make four. After a
    // complete "Kd 1 1 1" or "Ns 5" the next word on the line starts a new statement, which is how
    // a and b come to be.
    ASSERT_EQ(model->materialCount, 4u);
    EXPECT_EQ(model->materials[1].name, "a");
    EXPECT_EQ(model->materials[2].name, "b");
    EXPECT_EQ(model->materials[3].name, "");
}

TEST(ObjReaderLookups, FindMaterialAndGroupByName) {
    ObjModel model;
    model.materials.resize(3);
    model.materials[0].name = "default";
    model.materials[1].name = "steel";
    model.materials[2].name = "steel";
    // Of two materials with the same name the first is found.
    EXPECT_EQ(mdlFindMaterial(&model, "steel"), 1);
    testing::internal::CaptureStdout();
    // Names are compared with regard to case. A failed lookup prints a line and returns 0, the
    // index of the default material, so the result alone does not tell a miss from a match there.
    EXPECT_EQ(mdlFindMaterial(&model, "Steel"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "mdlFindMaterial():  can't find material \"Steel\".\n");
    ObjScratchDir dir;
    std::string printed;
    auto read = readCapturing(dir.write("m.obj", "g a\ng b\n"), &printed);
    ASSERT_TRUE(read);
    // Groups are looked up by the stored name, leading blank included. The default group has no
    // such blank and sits behind b and a, at the end of the list.
    EXPECT_EQ(mdlGroupByName(read.get(), " a")->name, " a");
    EXPECT_EQ(mdlGroupByName(read.get(), "a"), nullptr);
    EXPECT_EQ(mdlGroupByName(read.get(), "default"), read->groups->next->next);
}

// ---- failures that end the program ----

struct FatalCase {
    const char* name;
    // Left empty, no file is written and the read fails on the missing model itself.
    std::string obj;
    const char* messagePattern;
};

class ObjReaderFatal : public testing::TestWithParam<FatalCase> {};

// Runs the same input through both entry points: mdlReadOBJ must print its message and exit with
// code 1, while mdlReadOBJChecked must return null and leave the decision to its caller.
TEST_P(ObjReaderFatal, EndsProgramWithMessage) {
    ObjScratchDir dir;
    std::string file = GetParam().obj.empty() ? dir.path("missing.obj") : dir.write("m.obj", GetParam().obj);
    // EXPECT_EXIT runs its statement in a child process, so redirecting standard output there
    // leaves this process's own output alone.
    std::string pattern = GetParam().messagePattern;
    // Standard output is sent to standard error so that both can be matched.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            mdlReadOBJ(file.c_str());
        },
        testing::ExitedWithCode(1), pattern);
    MdlReadFailure failure;
    testing::internal::CaptureStdout();
    EXPECT_EQ(mdlReadOBJChecked(file.c_str(), &failure), nullptr);
    testing::internal::GetCapturedStdout();
    // Tells the caller that this is the kind of failure for which mdlReadOBJ exits.
    EXPECT_TRUE(failure.endsProgram);
}

INSTANTIATE_TEST_SUITE_P(
    Fatal, ObjReaderFatal,
    testing::Values(FatalCase{"UnknownVertexKeyword", "v 1 2 3\nvp 0.5\n",
                              "^mdlFirstPass\\(\\): Unknown token \"vp\"\\.\n$"},
                    FatalCase{"MissingObj", "", "^mdlReadOBJ\\(\\) failed: can't open data file \".*missing\\.obj\"\\.\n$"},
                    FatalCase{"MissingLibrary", "mtllib nowhere.mtl\n",
                              "^mdlReadMTL\\(\\) failed: can't open material file \".*/nowhere\\.mtl\"\\.\n$"}),
    [](const testing::TestParamInfo<FatalCase>& info) { return std::string(info.param.name); });

// One byte above the limit is enough for a refusal. Nothing is printed or ended by this path: the
// message comes back in the failure, and a caller may carry on without the model.
TEST(ObjReaderFailures, TooLargeFileIsRefusedWithoutEnding) {
    std::string huge(mdlMaxFileSize + 1, '#');
    MdlReadFailure failure;
    EXPECT_EQ(mdlParseOBJ("big.obj", huge.data(), huge.size(), mdlLoadFile, &failure), nullptr);
    EXPECT_EQ(failure.message, "mdlReadOBJ() failed: data file \"big.obj\" is too large.\n");
    EXPECT_FALSE(failure.endsProgram);
}

// Takes the place of mdlLoadFile and answers any library name with the same text, so no file is
// needed. The text breaks off in the middle of a statement, without a line break.
bool serveGarbageLibrary(const std::string&, std::string* contents) {
    *contents = "newmtl \xff\x01\nKd nan inf -inf\nNs 1e999\nn n n n\nK\nN";
    return true;
}

// Hostile text ends in a model or a refusal, never a crash or an overrun.
TEST(ObjReaderFailures, GarbageEndsInModelOrMessage) {
    // The first text is built with its length, 20, because its NUL bytes would otherwise end it at
    // once. The others mix statements on one line, malformed corners, and words and blanks far
    // longer than the 127 characters of a skip.
    const std::string inputs[] = {
        std::string("\0\0\0v\0 1 2 3\nf 1 1 1\n", 20),
        "v 1 2 3 v 4 5 6 f 1 2 3 f 1 2 3 4 5 6 7\nf -1 -1 -1 -1\n",
        "v nan inf 1e99\nv 0x1p3 -0x.8 1e-60\nv\nf 1 2 3\n",
        "f 1/2/3/4 5//6 7/8\nf //1 2 3\nf 1/ 2/ 3/\n",
        "mtllib lib.mtl\nusemtl \xff\x01\ng\ng\ng \nu\nm lib.mtl",
        std::string(100000, '/') + "\n" + std::string(100000, '1'),
        "v 1 1 1\nf " + std::string(50000, '1') + " 1 1\nf 1 1 1" + std::string(20000, ' ') + "1",
    };
    for (const std::string& text : inputs) {
        MdlReadFailure failure;
        testing::internal::CaptureStdout();
        auto model = mdlParseOBJ("x/garbage.obj", text.data(), text.size(), serveGarbageLibrary, &failure);
        testing::internal::GetCapturedStdout();
        // Either outcome is accepted, but a refusal must come with a message.
        if (!model) {
            EXPECT_FALSE(failure.message.empty());
            continue;
        }
        // Vertex indices are used directly to address the vertex array, so in any model handed out
        // they must lie between 1 and vertexCount.
        for (const ObjTriangle& t : model->triangles)
            for (int32_t v : t.vertexIndices) EXPECT_TRUE(v >= 1 && uint32_t(v) <= model->vertexCount);
    }
}

// The numbers of a face are not bound by the 127 characters of a skipped line: 200000 corners on
// one line give 200000 - 2 triangles. The text also ends without a line break.
TEST(ObjReaderFailures, OneHugeFaceIsReadWhole) {
    std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nf";
    for (int i = 0; i < 200000; ++i) text += i % 2 ? " 2" : " 3";
    MdlReadFailure failure;
    auto model = mdlParseOBJ("huge.obj", text.data(), text.size(), mdlLoadFile, &failure);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->triangleCount, 200000u - 2);
}

// A fan of two bytes per triangle would otherwise turn a file far below the
// size cap into gigabytes of triangles.
TEST(ObjReaderFailures, TrianglesBeyondTheCapAreRefused) {
    // The "1" and mdlMaxTriangles + 1 further corners make mdlMaxTriangles + 2 corners, hence
    // exactly mdlMaxTriangles triangles.
    std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1";
    // A further corner takes two bytes, a blank and a digit, so the loop fills the text without
    // growing it again.
    text.reserve(text.size() + 2 * (size_t(mdlMaxTriangles) + 3));
    for (uint32_t i = 0; i < mdlMaxTriangles + 1; ++i) text += i % 2 ? " 2" : " 3";
    MdlReadFailure failure;
    auto atCap = mdlParseOBJ("fan.obj", text.data(), text.size(), mdlLoadFile, &failure);
    ASSERT_TRUE(atCap);
    EXPECT_EQ(atCap->triangleCount, mdlMaxTriangles);
    // Frees the largest model allowed before the second parse builds up its own triangles.
    atCap.reset();
    // A single triangle more goes over the cap, and the whole model is refused with the message
    // used for a file that is too large, not cut down to the cap.
    text += "\nf 1 2 3\n";
    EXPECT_EQ(mdlParseOBJ("fan.obj", text.data(), text.size(), mdlLoadFile, &failure), nullptr);
    EXPECT_EQ(failure.message, "mdlReadOBJ() failed: data file \"fan.obj\" is too large.\n");
    EXPECT_FALSE(failure.endsProgram);
}

}  // namespace
