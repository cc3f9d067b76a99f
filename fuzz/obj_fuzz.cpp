// Feeds arbitrary text to the OBJ reader and its material library, then runs
// the normal passes the game runs on every model. The input is the OBJ file;
// everything after a line "#MTL" is served as whatever library it names.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "models/obj_model.h"

namespace {
std::string library;

bool serveLibrary(const std::string&, std::string* contents) {
    *contents = library;
    return true;
}

bool finiteVertices(const ObjModel& model) {
    for (float v : model.vertices)
        if (!std::isfinite(v)) return false;
    return true;
}

// Finite vertices are scaled into the unit cube, so no normal may be NaN.
void checkNormals(const ObjModel& model) {
    for (float v : model.normals)
        if (std::isnan(v)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t split = text.find("#MTL");
    library = split == std::string::npos ? std::string() : text.substr(split);
    std::string obj = text.substr(0, split);
    MdlReadFailure failure;
    auto model = mdlParseOBJ("fuzz/model.obj", obj.data(), obj.size(), serveLibrary, &failure);
    if (!model) return 0;
    bool finite = finiteVertices(*model);
    mdlNormalizeSize(model.get());
    mdlTriangleNormals(model.get());
    mdlVertexNormals(model.get(), 90.0f);
    if (finite) checkNormals(*model);
    return 0;
}
