// Whole-tick cost by city size, and saving and loading a large city.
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

}  // namespace
