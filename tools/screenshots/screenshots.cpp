// Writes the documentation screenshots: day, night, July fog, October trees,
// the top view, the small view, a grown city, the map of the world (and of
// a car outside it), the help's pages, the building panel and the warning
// of a site under the car, each
// one frame of a game state set up here, saved into docs/ of the source tree.
// File names given on the command line write only those shots; --size WxH
// (first) draws them in a window of that size, for looking at the layout,
// into docs/WxH_<name>; --into DIR (after it) writes them into DIR instead.
#include <GL/glut.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "render/screenshot.h"
#include "screenshots/sample_scenes.h"

// One frame as the game draws it: the update around the drawing.
void playedFrame() {
    beginFrame();
    composeFrame();
    glutSwapBuffers();
    endFrame();
}

namespace {

int windowWidth = 800, windowHeight = 600;
const char* into = nullptr;

void shoot(const Shot& shot) {
    setUpShot(shot, windowWidth, windowHeight);
    // Twice: the picture read is the one in the back buffer after a swap.
    playedFrame();
    playedFrame();
    glFinish();
    std::string path = std::string("docs/") + shot.file;
    if (windowWidth != 800 || windowHeight != 600) {
        path = "docs/" + std::to_string(windowWidth) + "x" + std::to_string(windowHeight) + "_" + shot.file;
    }
    if (into) path = std::string(into) + "/" + shot.file;
    std::printf("%s %s\n", saveScreenshot(path) ? "wrote" : "FAILED", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--size") == 0 &&
        std::sscanf(argv[2], "%dx%d", &windowWidth, &windowHeight) == 2 && windowWidth > 0 && windowHeight > 0) {
        first = 3;
    }
    if (argc > first + 1 && std::strcmp(argv[first], "--into") == 0) {
        into = argv[first + 1];
        first += 2;
    }
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(windowWidth, windowHeight);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Vilarota screenshots");
    if (chdir(VILAROTA_SOURCE_DIR) != 0 || access("ArquivosJogo/F15.obj", R_OK) != 0) {
        std::fprintf(stderr, "screenshots: ArquivosJogo not found under %s\n", VILAROTA_SOURCE_DIR);
        return 1;
    }
    glViewport(0, 0, windowWidth, windowHeight);
    prepareShots();

    const std::vector<Shot> shots = sampleShots();
    for (const Shot& shot : shots) {
        bool wanted = argc <= first;
        for (int i = first; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], shot.file) == 0;
        if (wanted) shoot(shot);
    }
    return 0;
}
