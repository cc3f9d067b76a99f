// Reads arbitrary text through the model reader's file path: the OBJ and its
// material libraries come from disk through mdlLoadFile, at a path that may be
// a regular file, a symlink to one, an empty file, a folder, a pipe or
// nothing. The first byte picks the path; the rest is the OBJ, and everything
// after a line "#MTL" is written as lib.mtl beside it, where pipe.mtl, dir.mtl
// and missing.mtl stand ready for libraries that cannot be read. A model read
// from disk must equal the one read from memory; a refusal must say why.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "models/obj_model.h"
#include "scratch_dir.h"

namespace {

void writeFile(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// The paths that are not regular files, made once.
void makeOddPaths() {
    static bool made = false;
    if (made) return;
    made = true;
    bool ok = symlink(fuzzScratchPath("model.obj").c_str(), fuzzScratchPath("link.obj").c_str()) == 0;
    for (const char* name : {"dir.obj", "dir.mtl"}) ok = ok && mkdir(fuzzScratchPath(name).c_str(), 0700) == 0;
    for (const char* name : {"pipe.obj", "pipe.mtl"}) ok = ok && mkfifo(fuzzScratchPath(name).c_str(), 0600) == 0;
    if (!ok) std::abort();
    writeFile(fuzzScratchPath("empty.obj"), "");
}

// Bit for bit, so that NaNs read from the file compare equal too.
bool sameFloats(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

bool sameModel(const ObjModel& a, const ObjModel& b) {
    return sameFloats(a.vertices, b.vertices) && sameFloats(a.normals, b.normals) &&
           sameFloats(a.texcoords, b.texcoords) &&
           a.triangleCount == b.triangleCount && a.groupCount == b.groupCount &&
           a.materialCount == b.materialCount && a.materialLibraryName == b.materialLibraryName;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    makeOddPaths();
    // Readable first (model, link, empty), then the ones that cannot be read.
    static const char* const paths[] = {"model.obj", "link.obj", "empty.obj", "dir.obj", "pipe.obj",
                                        "missing.obj"};
    int kind = data[0] % int(sizeof paths / sizeof *paths);
    std::string path = fuzzScratchPath(paths[kind]);
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t split = text.find("#MTL");
    std::string obj = text.substr(0, split);
    writeFile(fuzzScratchPath("model.obj"), obj);
    writeFile(fuzzScratchPath("lib.mtl"), split == std::string::npos ? std::string() : text.substr(split));

    MdlReadFailure failure;
    auto model = mdlReadOBJChecked(path.c_str(), &failure);
    if (kind >= 3) {  // a folder, a pipe or nothing
        std::string expected = "mdlReadOBJ() failed: can't open data file \"" + path + "\".\n";
        if (model || failure.message != expected || !failure.onStandardError || !failure.endsProgram)
            std::abort();
        return 0;
    }
    if (kind == 2) obj.clear();  // empty.obj
    MdlReadFailure memoryFailure;
    auto fromMemory = mdlParseOBJ(path.c_str(), obj.data(), obj.size(), mdlLoadFile, &memoryFailure);
    if (!model != !fromMemory || failure.message != memoryFailure.message) std::abort();
    if (model && !sameModel(*model, *fromMemory)) std::abort();
    if (!model && failure.message.empty()) std::abort();
    return 0;
}
