// Loads arbitrary bytes as a saved game; afterwards every counter must equal
// its collection's size, and saving and loading again must give the same file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "city_counters.h"
#include "scratch_dir.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/save_file.h"

namespace {

std::string slurp(const std::string& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // tmpfs when there is one: the saver syncs every file it writes.
    static const std::string input = fuzzScratchPath("in.pxo"), first = fuzzScratchPath("a.pxo"),
                             second = fuzzScratchPath("b.pxo");
    if (std::FILE* f = std::fopen(input.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    resetGame();
    loadGameFrom(input.c_str());
    if (!countersMatch()) std::abort();
    saveGameTo(first.c_str());
    resetGame();
    loadGameFrom(first.c_str());
    saveGameTo(second.c_str());
    if (slurp(first) != slurp(second)) std::abort();
    return 0;
}
