// Replays arbitrary bytes as a demo file, for at most 20,000 ticks: the
// reader must refuse what is not a demo with a message, and a replay of what
// it takes must keep the counters equal to their collections.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "city_counters.h"
#include "scratch_dir.h"
#include "render/frame_update.h"
#include "shell/demo.h"
#include "shell/game_loop.h"
#include "world/city.h"
#include "world/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string input = fuzzScratchPath("in.demo");
    if (std::FILE* f = std::fopen(input.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    resetGame();
    std::string message;
    if (startReplay(input.c_str(), message)) {
        ReplayStep step;
        while ((step = replayStep(20000)) == ReplayStep::frame) {
            beginFrame();
            endFrame();
        }
        finishReplay(nullptr, message);
    }
    if (message.empty() || !countersMatch()) std::abort();
    return 0;
}
