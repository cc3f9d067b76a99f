// The in-memory model: 1-based arrays of vertices, normals and texture
// coordinates, 0-based triangles and materials, and a newest-first list of named
// groups with one material each. Reading, normals and drawing work on this record.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ObjMaterial {
    std::string name;
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 65.0f;
};

// Index 0 means "not given": the arrays it would address start at entry 1.
struct ObjTriangle {
    int32_t vertexIndices[3] = {0, 0, 0};
    int32_t normalIndices[3] = {0, 0, 0};
    int32_t texcoordIndices[3] = {0, 0, 0};
    int32_t facetNormalIndex = 0;
};

struct ObjGroup {
    std::string name;
    uint32_t triangleCount = 0;
    std::vector<int32_t> triangleIndices;  // triangleCount entries
    int32_t materialIndex = 0;
    ObjGroup* next = nullptr;  // owned by the model
};

// Per-element arrays hold three floats per entry (two for texcoords), entry 0
// unused; an empty vector is an array that does not exist.
struct ObjModel {
    std::string path;
    std::string materialLibraryName;  // empty: the file names no library
    uint32_t vertexCount = 0;
    std::vector<float> vertices;
    uint32_t normalCount = 0;
    std::vector<float> normals;
    uint32_t texcoordCount = 0;
    std::vector<float> texcoords;
    uint32_t facetNormalCount = 0;
    std::vector<float> facetNormals;
    uint32_t triangleCount = 0;
    std::vector<ObjTriangle> triangles;
    uint32_t materialCount = 0;
    std::vector<ObjMaterial> materials;
    uint32_t groupCount = 0;
    ObjGroup* groups = nullptr;  // head of the list, newest group first

    ObjModel() = default;
    ObjModel(const ObjModel&) = delete;
    ObjModel& operator=(const ObjModel&) = delete;
    ~ObjModel();  // releases the group list without recursion
};

// Why a read failed: the message the library prints, where it goes, and whether
// the game's reader ends the program over it (a file that can't be opened or an
// unknown vertex keyword) or just yields no model (a refused file).
struct MdlReadFailure {
    std::string message;
    bool onStandardError = false;
    bool endsProgram = false;
};

// Reads a whole file; false when it can't be opened. The library asks it for
// every material library, so tests and fuzzers can serve files from memory.
using MdlFileLoader = bool (*)(const std::string& fileName, std::string* contents);

// Files above this size are refused: it keeps every count and index, including
// the three normals per triangle made later, inside signed 32 bits.
constexpr size_t mdlMaxFileSize = size_t(256) << 20;

// Files whose faces make more triangles than this are refused with the same
// message. A face costs two bytes per triangle of its fan, while a triangle
// with its normals costs over a hundred bytes, so the file cap alone would let
// a 33 MB fan take gigabytes. Four million is four times the largest model the
// benchmarks read; a fan of that many peaks at about 560 MB with its normals.
constexpr uint32_t mdlMaxTriangles = uint32_t(4) << 20;

// The game's reader: returns the model, or ends the program with status 1 after
// printing the message when a file can't be opened or a keyword is unknown.
// Returns nullptr (after printing the message) for a refused file. The OBJ file
// is mapped, not copied; its material libraries are read with mdlLoadFile.
std::unique_ptr<ObjModel> mdlReadOBJ(const char* path);

// The same without ending the program: nullptr and the failure instead.
std::unique_ptr<ObjModel> mdlReadOBJChecked(const char* path, MdlReadFailure* failure);

// Reads an OBJ held in memory; `path` names it and places its material library,
// which `loadFile` supplies.
std::unique_ptr<ObjModel> mdlParseOBJ(const char* path, const char* data, size_t size,
                                      MdlFileLoader loadFile, MdlReadFailure* failure);

// The loader mdlReadOBJ uses for material libraries: a regular file from disk,
// at most mdlMaxFileSize + 1 bytes of it (enough to tell that it is too large).
bool mdlLoadFile(const std::string& fileName, std::string* contents);

// Index of the first material called `name`; 0 after a message when none is.
int32_t mdlFindMaterial(const ObjModel* model, const std::string& name);

// First group in list order called `name`, or nullptr.
ObjGroup* mdlGroupByName(const ObjModel* model, const std::string& name);

// Moves the bounding box's centre to the origin and scales the model into the
// cube from -1 to 1; returns the scale factor (1 when there is nothing to scale).
float mdlNormalizeSize(ObjModel* model);

// One unit facet normal per triangle; a triangle of zero area gets (0, 0, 0).
void mdlTriangleNormals(ObjModel* model);

// Per-corner normals averaged over the facets within `angle` degrees of each
// vertex's reference facet; replaces the model's normals.
void mdlVertexNormals(ObjModel* model, float angle);
