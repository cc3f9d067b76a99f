// Cost of the city simulation's per-tick, per-day and per-month work on large
// cities. Per-tick figures are the time of one 13-tick road cadence divided
// by 13 ("per_tick"), so the road and erase steps are amortised as in play.
#include <benchmark/benchmark.h>
#include "sim/collisions.h"
#include "sim/economy.h"
#include "sim/growth.h"
#include "sim/roads_trees.h"
#include "world/city.h"
#include "world/game_state.h"

namespace {

// Completed buildings on a grid filling the world, kinds in turn, with
// `roadCount` tiles and `treeCount` trees scattered between them.
void buildCity(int buildingCount, int roadCount, int treeCount) {
    resetGame();
    game.money = 1e18;
    int side = 1;
    while (side * side < buildingCount) ++side;
    const float step = 380.0f / static_cast<float>(side);
    for (int i = 0; i < buildingCount; ++i) {
        Building b;
        b.x = -190 + step * static_cast<float>(i % side);
        b.z = -190 + step * static_cast<float>(i / side);
        b.built = 1;
        b.height = static_cast<float>(2 + 2 * (i % 4));
        b.buildDays = 5;
        b.growDays = 5 + i % 30;
        b.dayCount = i % 5;
        std::vector<Building>& kind = i % 3 == 0 ? residences : i % 3 == 1 ? industries : commerces;
        int& counter = i % 3 == 0 ? game.residenceCount : i % 3 == 1 ? game.industryCount : game.commerceCount;
        kind.push_back(b);
        ++counter;
    }
    for (int i = 0; i < roadCount; ++i) {
        float x = -199 + static_cast<float>((i * 7) % 397);
        float z = -199 + static_cast<float>((i * 13) % 397) * 0.5f;
        roads.push_back(makeRoadTile(x, -0.9f, z, static_cast<float>(i % 360)));
    }
    game.roadCount = roadCount;
    for (int i = 0; i < treeCount; ++i) {
        trees.push_back({-199 + static_cast<float>((i * 11) % 397), 0, 100 + static_cast<float>(i % 97)});
    }
    game.treeCount = treeCount;
    // Parked between buildings and away from every road and tree, with r
    // and y held: each cadence lays a tile and erases it again.
    game.car.x = -190 + step * 0.5f;
    game.car.z = 199.9f;
}

void BM_TickSimWorkView1(benchmark::State& state) {
    buildCity(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
              static_cast<int>(state.range(2)));
    for (auto _ : state) {
        for (int t = 0; t < 13; ++t) demolishStep();
        layRoadStep();
        eraseStep();
    }
    benchmark::DoNotOptimize(game.money);
    state.counters["per_tick"] = benchmark::Counter(
        13, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    resetGame();
}
BENCHMARK(BM_TickSimWorkView1)
    ->Args({0, 0, 0})
    ->Args({500, 5000, 1000})
    ->Args({5000, 50000, 10000})
    ->Args({50000, 500000, 100000});

void BM_DemolishStep(benchmark::State& state) {
    buildCity(static_cast<int>(state.range(0)), 0, 0);
    for (auto _ : state) demolishStep();
    resetGame();
}
BENCHMARK(BM_DemolishStep)->Arg(500)->Arg(10000)->Arg(50000);

void BM_BounceStep(benchmark::State& state) {
    buildCity(static_cast<int>(state.range(0)), 0, 0);
    for (auto _ : state) bounceStep();
    resetGame();
}
BENCHMARK(BM_BounceStep)->Arg(500)->Arg(10000)->Arg(50000);

void BM_RecomputeNearest(benchmark::State& state) {
    buildCity(static_cast<int>(state.range(0)), 0, 0);
    for (auto _ : state) recomputeNearest();
    benchmark::DoNotOptimize(residences.data());
    state.SetComplexityN(state.range(0));
    resetGame();
}
BENCHMARK(BM_RecomputeNearest)->Arg(125)->Arg(250)->Arg(499)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNSquared);

void BM_DailyGrowth(benchmark::State& state) {
    buildCity(static_cast<int>(state.range(0)), 0, 0);
    for (auto _ : state) dailyGrowth();
    state.SetComplexityN(state.range(0));
    resetGame();
}
BENCHMARK(BM_DailyGrowth)->Arg(2500)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

void BM_MonthlyEconomy(benchmark::State& state) {
    buildCity(static_cast<int>(state.range(0)), 0, 0);
    for (auto _ : state) {
        game.population = 0;
        monthlyEconomy();
    }
    benchmark::DoNotOptimize(game.money);
    resetGame();
}
BENCHMARK(BM_MonthlyEconomy)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
