// Scratch folders for the model library's tests: write OBJ and MTL fixtures,
// read them back, and describe the result compactly for comparisons.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "models/obj_model.h"

class ObjScratchDir {
public:
    ObjScratchDir() {
        char pattern[] = "/tmp/vilarota-obj-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    ~ObjScratchDir() { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

private:
    std::string dir_;
};

// Reads `file` with the non-ending reader, collecting what it prints on stdout.
inline std::unique_ptr<ObjModel> readCapturing(const std::string& file, std::string* printed,
                                               MdlReadFailure* failure = nullptr) {
    testing::internal::CaptureStdout();
    MdlReadFailure ignored;
    auto model = mdlReadOBJChecked(file.c_str(), failure ? failure : &ignored);
    std::fflush(stdout);
    *printed = testing::internal::GetCapturedStdout();
    return model;
}

// "v/t/n v/t/n v/t/n;..." for every triangle in array order.
inline std::string describeTriangles(const ObjModel& m) {
    std::string out;
    for (const ObjTriangle& t : m.triangles) {
        if (!out.empty()) out += ";";
        for (int k = 0; k < 3; ++k)
            out += (k ? " " : "") + std::to_string(t.vertexIndices[k]) + "/" +
                   std::to_string(t.texcoordIndices[k]) + "/" + std::to_string(t.normalIndices[k]);
    }
    return out;
}

// "[name]material:triangles|..." for every group in list order.
inline std::string describeGroups(const ObjModel& m) {
    std::string out;
    for (const ObjGroup* g = m.groups; g; g = g->next) {
        if (!out.empty()) out += "|";
        out += "[" + g->name + "]" + std::to_string(g->materialIndex) + ":";
        for (uint32_t i = 0; i < g->triangleCount; ++i)
            out += (i ? "," : "") + std::to_string(g->triangleIndices[i]);
    }
    return out;
}
