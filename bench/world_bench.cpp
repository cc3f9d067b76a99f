// Whole-tick cost by city size, and saving and loading a large city and
// large save files; each load is paired with its floor, a plain fscanf loop
// over the same file's numbers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/audio.h"
#include "shell/game_loop.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/save_file.h"

namespace {

// A city of `buildings` completed buildings of every kind and height spread
// over the world, ten road tiles and two trees per building, and the car
// driving through it in the main view with no building under it.
void buildCity(int buildings) {
    resetGame();
    setAudioBackend(nullptr);
    for (int i = 0; i < buildings; ++i) {
        Building b;
        b.x = static_cast<float>(-195 + (i * 7) % 390);
        b.z = static_cast<float>(-195 + (i * 13 / 390 * 3) % 390);
        b.height = static_cast<float>(2 + 2 * (i % 4));
        b.built = 1;
        auto& kind = i % 3 == 0 ? residences : i % 3 == 1 ? commerces : industries;
        kind.push_back(b);
    }
    for (int i = 0; i < buildings * 10; ++i)
        roads.push_back(makeRoadTile(static_cast<float>(i % 400 - 200), -0.9f, static_cast<float>(i / 400 % 400 - 200), 0));
    for (int i = 0; i < buildings * 2; ++i)
        trees.push_back({static_cast<float>(i % 397 - 198), 0, static_cast<float>(i / 397 % 397 - 198)});
    game.residenceCount = static_cast<int>(residences.size());
    game.commerceCount = static_cast<int>(commerces.size());
    game.industryCount = static_cast<int>(industries.size());
    game.roadCount = static_cast<int>(roads.size());
    game.treeCount = static_cast<int>(trees.size());
    game.car.x = 0.5f;
    game.car.z = 300;  // outside the world: nothing to demolish, roads refused
    game.upHeld = 1;
}

void BM_TickByCitySize(benchmark::State& state) {
    buildCity(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tick();
        game.car.z = 300;
        game.tickInDay = 1;  // keep day boundaries out of the per-tick cost
    }
    resetGame();
}
BENCHMARK(BM_TickByCitySize)->Arg(0)->Arg(500)->Arg(5000)->Arg(50000);

std::string scratchFile() { return "/tmp/vilarota-bench-" + std::to_string(getpid()) + ".pxo"; }

void BM_SaveCity(benchmark::State& state) {
    buildCity(static_cast<int>(state.range(0)));
    std::string path = scratchFile();
    for (auto _ : state) saveGameTo(path.c_str());
    std::remove(path.c_str());
    resetGame();
}
BENCHMARK(BM_SaveCity)->Arg(10000)->Unit(benchmark::kMillisecond);

// The floor of loading: the simplest reader of a save, fscanf with each
// field's own format into locals, the counters read first. Returns the
// records read.
long fscanfSave(const char* path) {
    std::FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    float x, y, z, w, nr, nc, ni, colour;
    double money, population;
    long counts[5] = {};
    int built, date;
    std::fscanf(f, "%f%f%f%f", &x, &y, &z, &w);
    std::fscanf(f, "%lf%lf", &money, &population);
    for (long& c : counts) std::fscanf(f, "%ld", &c);
    for (int i = 0; i < 6; ++i) std::fscanf(f, "%f", &colour);
    for (int i = 0; i < 3; ++i) std::fscanf(f, "%d", &date);
    long records = 0;
    for (int kind = 0; kind < 3; ++kind)
        for (long i = 0; i < counts[kind]; ++i, ++records) {
            std::fscanf(f, "%f%f%f%f", &x, &y, &z, &w);
            std::fscanf(f, "%d", &built);
            std::fscanf(f, "%f%f%f", &nr, &nc, &ni);
        }
    for (long i = 0; i < counts[3]; ++i, ++records) std::fscanf(f, "%f%f%f%f", &x, &y, &z, &w);
    for (long i = 0; i < counts[4]; ++i, ++records) std::fscanf(f, "%f%f%f", &x, &y, &z);
    std::fclose(f);
    return records;
}

void BM_LoadCity(benchmark::State& state) {
    buildCity(static_cast<int>(state.range(0)));
    std::string path = scratchFile();
    saveGameTo(path.c_str());
    for (auto _ : state) {
        resetGame();
        loadGameFrom(path.c_str());
    }
    std::remove(path.c_str());
    resetGame();
}
BENCHMARK(BM_LoadCity)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadCityFscanfFloor(benchmark::State& state) {
    buildCity(static_cast<int>(state.range(0)));
    std::string path = scratchFile();
    saveGameTo(path.c_str());
    resetGame();
    for (auto _ : state) benchmark::DoNotOptimize(fscanfSave(path.c_str()));
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadCityFscanfFloor)->Arg(10000)->Unit(benchmark::kMillisecond);

// A save of about `megabytes` MB written straight to disk, a fifth of it for
// each kind, with the varied six-decimal numbers a real city has.
void writeSaveOfSize(const std::string& path, long megabytes) {
    const long share = megabytes * 1000000 / 5;
    const long buildings = share / 84, tiles = share / 44, trees = share / 33;
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "0.5\n0\n-12\n90\n100000000\n0\n%ld\n%ld\n%ld\n%ld\n%ld\n", buildings, buildings, buildings, tiles, trees);
    std::fprintf(f, "0\n0.4\n0\n0\n0.3\n0\n1\n1\n2012\n");
    for (long i = 0; i < 3 * buildings; ++i)
        std::fprintf(f, "%f\n0.000000\n%f\n%f\n1\n%f\n%f\n%f\n", -195 + (i * 7) % 390 + 0.25, -195 + (i / 390 * 3) % 390 + 0.5,
                     2.0 + 2 * (i % 4), 12.5 + i % 100, 1000.0, 31.75 + i % 50);
    for (long i = 0; i < tiles; ++i)
        std::fprintf(f, "%f\n-0.900000\n%f\n%f\n", i % 400 - 199.5, i / 400 % 400 - 199.25, (i % 720) - 359.5);
    for (long i = 0; i < trees; ++i) std::fprintf(f, "%f\n0.000000\n%f\n", i % 397 - 198.5, i / 397 % 397 - 198.75);
    std::fclose(f);
}

// Loading saves of 10 and 100 MB; run under /usr/bin/time -v for the peak memory.
void BM_LoadSaveOfSize(benchmark::State& state) {
    std::string path = scratchFile();
    writeSaveOfSize(path, state.range(0));
    for (auto _ : state) {
        resetGame();
        if (loadGameFrom(path.c_str()).outcome != LoadOutcome::loaded) state.SkipWithError("not loaded");
    }
    state.counters["records"] = static_cast<double>(residences.size() + commerces.size() + industries.size() + roads.size() + trees.size());
    std::remove(path.c_str());
    resetGame();
}
BENCHMARK(BM_LoadSaveOfSize)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_LoadSaveOfSizeFscanfFloor(benchmark::State& state) {
    std::string path = scratchFile();
    writeSaveOfSize(path, state.range(0));
    long records = 0;
    for (auto _ : state) benchmark::DoNotOptimize(records = fscanfSave(path.c_str()));
    state.counters["records"] = static_cast<double>(records);
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadSaveOfSizeFscanfFloor)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
