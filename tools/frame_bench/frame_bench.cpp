// Frame-time benchmark under a real GL window: the empty world, and a large
// city (500 buildings of every kind and height, 5,000 road tiles, 1,000 trees,
// animations on) drawn with the replayed shapes and with GLUT's own calls,
// and with nothing left out for being outside the view.
// Prints the fastest and the median frame of each; the machine may be shared,
// so the fastest frame is the steadier figure.
#include <GL/glut.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "models/scenery.h"
#include "platform/heap.h"
#include "render/city_draw.h"
#include "render/frame.h"
#include "render/glut_shapes.h"
#include "render/textures.h"
#include "screenshots/sample_city.h"

namespace {

struct Timing {
    double fastestMs, medianMs;
};

Timing timeFrames(int frames) {
    std::vector<double> ms;
    drawFrame();  // warm-up: shader variants and caches
    glFinish();
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        drawFrame();
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

void report(const char* name, Timing t) {
    std::printf("%-34s fastest %7.2f ms (%6.1f fps)   median %7.2f ms\n", name, t.fastestMs, 1000 / t.fastestMs,
                t.medianMs);
}

bool assetsPresent() { return access("ArquivosJogo/F15.obj", R_OK) == 0 && access("ArquivosJogo/ceu.bmp", R_OK) == 0; }

}  // namespace

int main(int argc, char** argv) {
    keepFrameMemory();  // as the game does
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(800, 600);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Vilarota frame benchmark");
    int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;

    if (chdir(VILAROTA_SOURCE_DIR) != 0 || !assetsPresent()) {
        std::fprintf(stderr, "frame_bench: ArquivosJogo not found under %s\n", VILAROTA_SOURCE_DIR);
        return 1;
    }
    loadTextures();
    setUpScenery();
    glViewport(0, 0, 800, 600);
    resetGame();
    game.walkerZ = -15;  // eye 15 units behind the car, as a loaded game starts

    report("empty world", timeFrames(frames));
    fillCity(500, 5000, 1000, 190);
    Timing replayed = timeFrames(frames);
    report("large city, replayed shapes", replayed);
    setShapeReplay(false);
    Timing glut = timeFrames(frames);
    report("large city, GLUT shapes", glut);
    setShapeReplay(true);
    setViewCulling(false);
    Timing everything = timeFrames(frames);
    report("large city, nothing left out", everything);
    setViewCulling(true);
    struct Part { const char* name; int b, r, t; } parts[] = {
        {"  500 buildings only", 500, 0, 0}, {"  5000 road tiles only", 0, 5000, 0}, {"  1000 trees only", 0, 0, 1000},
        {"  roads and trees", 0, 5000, 1000}, {"  buildings and trees", 500, 0, 1000}};
    for (const Part& p : parts) {
        fillCity(p.b, p.r, p.t, 190);
        report(p.name, timeFrames(frames));
    }
    fillCity(500, 5000, 1000, 190);
    std::printf("gain of the replay: %.2fx on the fastest frame\n", glut.fastestMs / replayed.fastestMs);
    std::printf("gain of leaving out what is outside the view: %.2fx\n", everything.fastestMs / replayed.fastestMs);
    return 0;
}
