// Frame-time benchmark under a real GL window (run it under Xvfb): the floor
// (a bare clear and swap), the empty world and a large city (500 buildings of
// every kind and height, 5,000 road tiles, 1,000 trees, animations on) in each
// of the four views, and a ten-times city (5,000 buildings, 50,000 road tiles,
// 10,000 trees) in the main view; each speed-up can be switched off in the
// same run, so the figures before and after come from the same minute. The
// screens over the game are timed open in the main view: the map on the empty
// world, the large city and the ten-times city, and the help page, pause menu
// and graph on the large city; the map's extra cost is given as a share of
// the ten-times city's plain frame.
// For each case it prints the fastest and the median frame in wall time and
// the median in CPU time (all of the process's threads, the driver's
// rasteriser threads included). The machine may be shared: the CPU time and
// the fastest frame are the steadier figures.
#include <GL/glut.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "models/scenery.h"
#include "platform/heap.h"
#include "render/city_draw.h"
#include "render/frame.h"
#include "render/frame_update.h"
#include "render/glut_shapes.h"
#include "render/textures.h"
#include "screenshots/sample_city.h"
#include "world/screens.h"

namespace {

// One frame as the game draws it: the update around the drawing.
void playedFrame() {
    beginFrame();
    composeFrame();
    glutSwapBuffers();
    endFrame();
}

struct Timing {
    double fastestMs, medianMs, cpuMs;  // cpuMs: median CPU time of a frame
};

double cpuNowMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int frameCount = 40;

template <typename Draw>
Timing timeFrames(Draw draw) {
    std::vector<double> wall, cpu;
    draw();  // warm-up: shader variants and caches
    glFinish();
    for (int i = 0; i < frameCount; ++i) {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = cpuNowMs();
        draw();
        glFinish();
        cpu.push_back(cpuNowMs() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return {*std::min_element(wall.begin(), wall.end()), median(wall), median(cpu)};
}

Timing timeGameFrames() { return timeFrames(playedFrame); }

// The floor: what any program pays to present a frame in this window.
Timing timeClearAndSwap() {
    return timeFrames([] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glutSwapBuffers();
    });
}

// The game's frames with `screen` open over them.
Timing timeScreenFrames(Screen screen) {
    screens.open = screen;
    Timing t = timeGameFrames();
    screens.open = Screen::none;
    return t;
}

// The plain frame and the frame with `screen` open, taken in turns, so both
// see the same load on a shared machine.
struct Pair {
    Timing closed, open;
};

Pair timeClosedAndOpen(Screen screen) {
    std::vector<double> wall[2], cpu[2];
    for (int i = -1; i < frameCount; ++i) {  // the first round warms up
        for (int side = 0; side < 2; ++side) {
            screens.open = side == 0 ? Screen::none : screen;
            auto start = std::chrono::steady_clock::now();
            double cpuStart = cpuNowMs();
            playedFrame();
            glFinish();
            if (i < 0) continue;
            cpu[side].push_back(cpuNowMs() - cpuStart);
            wall[side].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    screens.open = Screen::none;
    auto timing = [&](int side) {
        return Timing{*std::min_element(wall[side].begin(), wall[side].end()), median(wall[side]), median(cpu[side])};
    };
    return {timing(0), timing(1)};
}

void report(const char* name, Timing t) {
    std::printf("%-40s fastest %7.2f ms (%6.1f fps)  median %7.2f ms  cpu %7.2f ms\n", name, t.fastestMs,
                1000 / t.fastestMs, t.medianMs, t.cpuMs);
}

bool assetsPresent() { return access("ArquivosJogo/F15.obj", R_OK) == 0 && access("ArquivosJogo/ceu.bmp", R_OK) == 0; }

const char* const kViewNames[5] = {"", "main", "top", "person", "small"};

}  // namespace

int main(int argc, char** argv) {
    keepFrameMemory();  // as the game does
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(800, 600);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Vilarota frame benchmark");
    frameCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const bool quick = argc > 2 && std::strcmp(argv[2], "quick") == 0;  // the ratios only

    if (chdir(VILAROTA_SOURCE_DIR) != 0 || !assetsPresent()) {
        std::fprintf(stderr, "frame_bench: ArquivosJogo not found under %s\n", VILAROTA_SOURCE_DIR);
        return 1;
    }
    loadTextures();
    setUpScenery();
    glViewport(0, 0, 800, 600);
    resetGame();
    game.walkerZ = -15;  // eye 15 units behind the car, as a loaded game starts

    Timing floor = timeClearAndSwap();
    report("floor: clear and swap", floor);
    Timing empty[5], large[5];
    char name[64];
    for (int view = 1; view <= 4; ++view) {
        game.viewMode = view;
        clearCity();
        syncCounters();
        empty[view] = timeGameFrames();
        std::snprintf(name, sizeof name, "empty world, %s view", kViewNames[view]);
        report(name, empty[view]);
        fillCity(500, 5000, 1000, 190);
        large[view] = timeGameFrames();
        std::snprintf(name, sizeof name, "large city, %s view", kViewNames[view]);
        report(name, large[view]);
    }
    game.viewMode = 1;
    clearCity();
    syncCounters();
    Timing emptyMap = timeScreenFrames(Screen::map);
    report("empty world, map open", emptyMap);
    fillCity(500, 5000, 1000, 190);
    Timing largeMap = timeScreenFrames(Screen::map);
    report("large city, map open", largeMap);
    report("large city, help open", timeScreenFrames(Screen::help));
    report("large city, menu open", timeScreenFrames(Screen::menu));
    report("large city, graph open", timeScreenFrames(Screen::graph));

    fillCity(5000, 50000, 10000, 190);
    Timing tenTimes = timeGameFrames();
    report("ten-times city, main view", tenTimes);
    const Pair tenTimesTurns = timeClosedAndOpen(Screen::map);
    const Timing tenTimesMap = tenTimesTurns.open;
    report("ten-times city, closed (in turns)", tenTimesTurns.closed);
    report("ten-times city, map open (in turns)", tenTimesMap);
    setShapeReplay(false);
    Timing tenTimesGlut = timeGameFrames();
    report("ten-times city, GLUT shapes", tenTimesGlut);
    setShapeReplay(true);

    if (!quick) {
        fillCity(500, 5000, 1000, 190);
        setShapeReplay(false);
        report("large city, main view, GLUT shapes", timeGameFrames());
        setShapeReplay(true);
        setViewCulling(false);
        report("large city, main view, nothing left out", timeGameFrames());
        setViewCulling(true);
        struct Part { const char* name; int b, r, t; } parts[] = {
            {"  500 buildings only", 500, 0, 0},        {"  5000 road tiles only", 0, 5000, 0},
            {"  1000 trees only", 0, 0, 1000},          {"  5000 buildings only", 5000, 0, 0},
            {"  50000 road tiles only", 0, 50000, 0},   {"  10000 trees only", 0, 0, 10000}};
        for (const Part& p : parts) {
            fillCity(p.b, p.r, p.t, 190);
            report(p.name, timeGameFrames());
        }
    }

    std::printf("\nratios (CPU time; fastest wall frame in brackets):\n");
    for (int view = 1; view <= 4; ++view) {
        std::printf("  large city / empty world, %-6s view: %5.2fx (%5.2fx)\n", kViewNames[view],
                    large[view].cpuMs / empty[view].cpuMs, large[view].fastestMs / empty[view].fastestMs);
    }
    std::printf("  empty world / clear and swap, main view: %5.2fx (%5.2fx)\n", empty[1].cpuMs / floor.cpuMs,
                empty[1].fastestMs / floor.fastestMs);
    std::printf("  ten-times city, main view: %.1f fps by CPU time, %.1f fps fastest, %.1f fps median"
                " (GLUT shapes: %.1f fps by CPU time)\n",
                1000 / tenTimes.cpuMs, 1000 / tenTimes.fastestMs, 1000 / tenTimes.medianMs,
                1000 / tenTimesGlut.cpuMs);
    std::printf("  map open over the plain frame: empty world %+.2f ms, large city %+.2f ms,"
                " ten-times city %+.2f ms (CPU time)\n",
                emptyMap.cpuMs - empty[1].cpuMs, largeMap.cpuMs - large[1].cpuMs,
                tenTimesMap.cpuMs - tenTimesTurns.closed.cpuMs);
    const Timing& closed = tenTimesTurns.closed;
    std::printf("  the map's extra cost at the ten-times city, frames taken in turns: %.1f%% of its frame by CPU"
                " time (%.1f%% fastest, %.1f%% median)\n",
                100 * (tenTimesMap.cpuMs - closed.cpuMs) / closed.cpuMs,
                100 * (tenTimesMap.fastestMs - closed.fastestMs) / closed.fastestMs,
                100 * (tenTimesMap.medianMs - closed.medianMs) / closed.medianMs);
    return 0;
}
