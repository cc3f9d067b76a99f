// Reading and preparing a large model: a subdivided sphere of about a million
// triangles written once to a temporary OBJ, then read and given its normals.
// The floor is the plainest reader of the same numbers; each read also reports
// how far its run raised the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "models/obj_model.h"

namespace {

// An octahedron whose faces are each cut into n*n triangles, pushed onto the
// unit sphere; faces in the "v//n" form, as exporters commonly write them.
std::string writeSphere(int n) {
    std::string text = "# subdivided sphere\n";
    char line[128];
    const float corners[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const int faces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    int base = 0;
    for (const auto& f : faces) {
        const float *a = corners[f[0]], *b = corners[f[1]], *c = corners[f[2]];
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n - i; ++j) {
                float p[3];
                for (int k = 0; k < 3; ++k)
                    p[k] = a[k] + (b[k] - a[k]) * float(i) / float(n) + (c[k] - a[k]) * float(j) / float(n);
                float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                std::snprintf(line, sizeof line, "v %f %f %f\nvn %f %f %f\n", p[0] / len, p[1] / len, p[2] / len,
                              p[0] / len, p[1] / len, p[2] / len);
                text += line;
            }
        auto at = [&](int i, int j) { return base + 1 + i * (n + 1) - i * (i - 1) / 2 + j; };
        text += "g part" + std::to_string(base) + "\n";
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n - i; ++j) {
                int p = at(i, j), q = at(i + 1, j), r = at(i, j + 1);
                std::snprintf(line, sizeof line, "f %d//%d %d//%d %d//%d\n", p, p, q, q, r, r);
                text += line;
                if (j + 1 < n - i) {
                    int s = at(i + 1, j + 1);
                    std::snprintf(line, sizeof line, "f %d//%d %d//%d %d//%d\n", q, q, s, s, r, r);
                    text += line;
                }
            }
        base += (n + 1) * (n + 2) / 2;
    }
    return text;
}

struct SphereFile {
    std::string path;
    std::string text;
    size_t size = 0;
    SphereFile() {
        char pattern[] = "/tmp/vilarota-sphere-XXXXXX.obj";
        int fd = mkstemps(pattern, 4);
        path = pattern;
        text = writeSphere(354);  // 8 * 354^2 = 1,002,528 triangles
        size = text.size();
        if (write(fd, text.data(), text.size()) != ssize_t(text.size())) std::abort();
        close(fd);
    }
    ~SphereFile() { unlink(path.c_str()); }
};

const SphereFile& sphere() {
    static SphereFile file;
    return file;
}

// A "Vm...:" line of /proc/self/status, in kilobytes.
double statusKB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0) return std::atof(line.c_str() + length);
    return 0;
}

// Resets the kernel's high-water mark of resident memory when made; riseMB is
// how far the mark has since risen above what was resident then.
struct PeakMemory {
    double startKB;
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";
        startKB = statusKB("VmRSS:");
    }
    double riseMB() const { return (statusKB("VmHWM:") - startKB) / 1024.0; }
};

void BM_ReadSphere(benchmark::State& state) {
    const SphereFile& file = sphere();
    PeakMemory peak;
    uint32_t triangles = 0;
    for (auto _ : state) {
        auto model = mdlReadOBJ(file.path.c_str());
        triangles = model->triangleCount;
        benchmark::DoNotOptimize(model->vertices.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size));
    state.counters["triangles"] = triangles;
    state.counters["MB"] = double(file.size) / 1e6;
    state.counters["peakMB"] = peak.riseMB();
}
BENCHMARK(BM_ReadSphere)->Unit(benchmark::kMillisecond);

// The numbers the floor reads: every vertex and normal coordinate and every
// face index, in arrays that grow as they are read.
struct FloorModel {
    std::vector<float> vertices, normals;
    std::vector<long> indices;
};

// The plainest reader of the same numbers: the whole file read with read(),
// then every "v" and "vn" line's three floats parsed with strtof and every "f"
// line's indices with strtol. No groups, no materials, no checks.
void readFloor(const char* path, FloorModel* model) {
    int fd = open(path, O_RDONLY);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) std::abort();
    size_t size = size_t(info.st_size);
    std::unique_ptr<char[]> text(new char[size + 1]);
    for (size_t got = 0; got < size;) {
        ssize_t n = read(fd, text.get() + got, size - got);
        if (n <= 0) std::abort();
        got += size_t(n);
    }
    close(fd);
    text[size] = '\0';
    char* p = text.get();
    while (p) {
        if (p[0] == 'v' && (p[1] == ' ' || (p[1] == 'n' && p[2] == ' '))) {
            std::vector<float>& out = p[1] == ' ' ? model->vertices : model->normals;
            p += p[1] == ' ' ? 1 : 2;
            for (int k = 0; k < 3; ++k) out.push_back(std::strtof(p, &p));
        } else if (p[0] == 'f' && p[1] == ' ') {
            for (++p;;) {
                while (*p == ' ' || *p == '/') ++p;
                if (*p != '-' && (*p < '0' || *p > '9')) break;
                model->indices.push_back(std::strtol(p, &p, 10));
            }
        }
        p = std::strchr(p, '\n');
        if (p) ++p;
    }
}

void BM_ReadSphereFloor(benchmark::State& state) {
    const SphereFile& file = sphere();
    PeakMemory peak;
    size_t triangles = 0;
    for (auto _ : state) {
        FloorModel model;
        readFloor(file.path.c_str(), &model);
        triangles = model.indices.size() / 6;  // "v//n" corners, three per face
        benchmark::DoNotOptimize(model.vertices.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size));
    state.counters["triangles"] = double(triangles);
    state.counters["peakMB"] = peak.riseMB();
}
BENCHMARK(BM_ReadSphereFloor)->Unit(benchmark::kMillisecond);

// Parsing alone, the file already in memory.
void BM_ParseSphere(benchmark::State& state) {
    const SphereFile& file = sphere();
    PeakMemory peak;
    MdlReadFailure failure;
    for (auto _ : state) {
        auto model = mdlParseOBJ(file.path.c_str(), file.text.data(), file.text.size(), mdlLoadFile, &failure);
        benchmark::DoNotOptimize(model->vertices.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size));
    state.counters["peakMB"] = peak.riseMB();
}
BENCHMARK(BM_ParseSphere)->Unit(benchmark::kMillisecond);

// The three preparation steps, each timed on a freshly read model; reading it
// again is slow, so a few iterations suffice.
template <int step>
void BM_Prepare(benchmark::State& state) {
    const SphereFile& file = sphere();
    for (auto _ : state) {
        state.PauseTiming();
        auto model = mdlReadOBJ(file.path.c_str());
        if (step > 0) mdlNormalizeSize(model.get());
        if (step > 1) mdlTriangleNormals(model.get());
        state.ResumeTiming();
        if (step == 0) benchmark::DoNotOptimize(mdlNormalizeSize(model.get()));
        if (step == 1) mdlTriangleNormals(model.get());
        if (step == 2) mdlVertexNormals(model.get(), 90.0f);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_TEMPLATE(BM_Prepare, 0)->Name("BM_NormalizeSize")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Prepare, 1)->Name("BM_TriangleNormals")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Prepare, 2)->Name("BM_VertexNormals90")->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
