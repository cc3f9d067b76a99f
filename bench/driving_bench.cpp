// The car's per-tick work (drive step, heading follow) and the walker, which
// run about a thousand times per second of play.
#include <benchmark/benchmark.h>

#include "platform/audio.h"
#include "vehicle/camera.h"
#include "vehicle/driving.h"
#include "world/game_state.h"

namespace {

void BM_DriveAndFollow(benchmark::State& state) {
    resetGame();
    setAudioBackend(nullptr);
    game.viewMode = static_cast<int>(state.range(0));
    game.upHeld = 1;
    game.rightHeld = 1;
    for (auto _ : state) {
        driveStep();
        followHeading();
        benchmark::DoNotOptimize(game.car.x);
    }
}
BENCHMARK(BM_DriveAndFollow)->Arg(1)->Arg(4);

void BM_WalkStep(benchmark::State& state) {
    resetGame();
    game.viewMode = 3;
    game.upHeld = 1;
    game.leftHeld = 1;
    for (auto _ : state) {
        walkStep();
        benchmark::DoNotOptimize(game.walkerZ);
    }
}
BENCHMARK(BM_WalkStep);

void BM_PlaceCamera(benchmark::State& state) {
    resetGame();
    game.viewMode = 1;
    game.walkerZ = -15;
    for (auto _ : state) {
        game.car.z -= 0.01f;
        benchmark::DoNotOptimize(placeCamera());
    }
}
BENCHMARK(BM_PlaceCamera);

}  // namespace
