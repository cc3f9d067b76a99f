// The game's end in a big city, step by step: the state's save bytes, their
// digest, the comparison with the save file, the autosave's write (with its
// history), the whole end action, and freeing the city. Two cities: ten times
// a large one (5,000 buildings, 50,000 road tiles, 10,000 trees) and one at
// the loader's caps (maxSavedRecords of every kind). Each runs in a fresh
// folder of its own holding a save of the city as it was before a day passed,
// so the end finds a change and writes, as it does after any play.
// The whole process's end (a signal to the real game) is timed by
// tools/end_bench.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "end_bench/end_cities.h"
#include "shell/autosave.h"
#include "shell/demo_file.h"
#include "shell/state_change.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/history.h"
#include "world/save_file.h"

namespace {

// A fresh folder to play in, entered while it lives.
struct PlayFolder {
    std::filesystem::path path, before;
    PlayFolder() {
        char pattern[] = "/tmp/vilarota-end-bench-XXXXXX";
        path = mkdtemp(pattern);
        before = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    ~PlayFolder() {
        std::filesystem::current_path(before);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The city is saved, noted as the start, and a day passes: the end has a
// change to keep.
void startAndPlayADay() {
    saveGameTo(saveFileName);
    noteStartState();
    ++game.day;
}

void removeAutosaves() {
    for (int slot = 1; slot <= autosaveSlots; ++slot) std::remove(autosavePath(slot).c_str());
}

void setLabel(benchmark::State& state, City city) {
    state.SetLabel(cityName(city));
    state.counters["records"] = static_cast<double>(residences.size() + commerces.size() + industries.size() +
                                                    roads.size() + trees.size());
}

void BM_EndStateBytes(benchmark::State& state) {
    const City city = static_cast<City>(state.range(0));
    buildCity(city);
    std::size_t size = 0;
    for (auto _ : state) size = currentStateBytes().size();
    setLabel(state, city);
    state.counters["bytes"] = static_cast<double>(size);
    resetGame();
}

// The demos' digest, which a recording's end line holds.
void BM_EndDigest(benchmark::State& state) {
    const City city = static_cast<City>(state.range(0));
    buildCity(city);
    const std::string bytes = currentStateBytes();
    for (auto _ : state) benchmark::DoNotOptimize(stateDigest(bytes));
    setLabel(state, city);
    resetGame();
}

// The autosave's digest of the state, to tell a change from the start.
void BM_EndQuickDigest(benchmark::State& state) {
    const City city = static_cast<City>(state.range(0));
    buildCity(city);
    const std::string bytes = currentStateBytes();
    for (auto _ : state) benchmark::DoNotOptimize(quickDigest(bytes));
    setLabel(state, city);
    resetGame();
}

// The save file read whole, as the end read it to compare before it looked
// at the sizes first.
void BM_EndReadSave(benchmark::State& state) {
    const City city = static_cast<City>(state.range(0));
    buildCity(city);
    PlayFolder folder;
    saveGameTo(saveFileName);
    for (auto _ : state) {
        std::FILE* f = std::fopen(saveFileName, "rb");
        std::string bytes;
        char buffer[65536];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
        std::fclose(f);
        benchmark::DoNotOptimize(bytes.data());
    }
    setLabel(state, city);
    resetGame();
}

// The autosave's file and its history: temporary file, flush, fsync, rename.
void BM_EndWriteAutosave(benchmark::State& state) {
    const City city = static_cast<City>(state.range(0));
    buildCity(city);
    PlayFolder folder;
    const std::string bytes = currentStateBytes();
    for (auto _ : state) {
        if (!saveBytesTo(autosaveFileName, bytes)) state.SkipWithError("not written");
    }
    setLabel(state, city);
    resetGame();
}

// The whole end action of a game that is not recording: everything the end
// does before the process exits.
void BM_EndAction(benchmark::State& state) {
    const City city = static_cast<City>(state.range(0));
    buildCity(city);
    PlayFolder folder;
    startAndPlayADay();
    for (auto _ : state) {
        state.PauseTiming();
        removeAutosaves();
        state.ResumeTiming();
        autosaveIfChanged();
    }
    if (!std::filesystem::exists(autosaveFileName)) state.SkipWithError("no autosave written");
    setLabel(state, city);
    resetGame();
}

// Freeing the city's collections, as the destructors at exit do.
void BM_EndFreeCity(benchmark::State& state) {
    const City city = static_cast<City>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        buildCity(city);
        state.ResumeTiming();
        resetGame();
    }
    setLabel(state, city);
}

void endCities(benchmark::internal::Benchmark* b) {
    b->Arg(tenTimes)->Arg(capped)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
}

BENCHMARK(BM_EndStateBytes)->Apply(endCities);
BENCHMARK(BM_EndDigest)->Apply(endCities);
BENCHMARK(BM_EndQuickDigest)->Apply(endCities);
BENCHMARK(BM_EndReadSave)->Apply(endCities);
BENCHMARK(BM_EndWriteAutosave)->Apply(endCities);
BENCHMARK(BM_EndAction)->Apply(endCities);
BENCHMARK(BM_EndFreeCity)->Apply(endCities);

}  // namespace
