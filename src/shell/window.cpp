#include "shell/window.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>

#include "models/scenery.h"
#include "platform/audio.h"
#include "platform/audio_sdl.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/heap.h"
#include "platform/x_keymap.h"
#include "render/frame.h"
#include "render/textures.h"
#include "shell/game_loop.h"
#include "shell/help_text.h"
#include "shell/key_repeat.h"
#include "shell/keyboard.h"
#include "world/game_state.h"
#include "world/save_file.h"

namespace {

int glutElapsed() { return glutGet(GLUT_ELAPSED_TIME); }

void armGlutTimer(int delayMs) { glutTimerFunc(static_cast<unsigned>(delayMs), gameTimer, 0); }

// freeglut ends the process with its own message when there is no display;
// say it plainly instead. The display is the one glutInit will open (its
// -display argument, else $DISPLAY); a server busy resetting gets two seconds.
DisplayProbe* requireDisplay(const char* name) {
    DisplayProbe* probe = name ? holdDisplay(name, 2000) : nullptr;
    if (!probe) {
        std::fprintf(stderr, "Vilarota: no X display is reachable (DISPLAY=%s); start it from a desktop session or under xvfb-run.\n",
                     name ? name : "unset");
        std::exit(1);
    }
    return probe;
}

void registerCallbacks() {
    glutDisplayFunc(drawFrame);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(repeatAwareKeyDown);
    glutKeyboardUpFunc(repeatAwareKeyUp);
    glutSpecialFunc(repeatAwareSpecialDown);
    glutSpecialUpFunc(repeatAwareSpecialUp);
    glutMotionFunc(mouseDrag);
}

}  // namespace

void reshape(int width, int height) {
    reshapeState(width, height);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A minimised window reports a height of 0; keep the aspect finite.
    gluPerspective(60, static_cast<double>(width) / (height > 0 ? height : 1), 1, 1000);
    glMatrixMode(GL_MODELVIEW);
}

static void openWindow(int* argc, char** argv) {
    // glutInit takes its own arguments out of argv: read the display first.
    const char* display = displayName(*argc, argv);
    DisplayProbe* probe = requireDisplay(display);
    keepFrameMemory();
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(800, 600);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Vilarota - feito pela equipe Vilarota");
    releaseDisplay(probe);
    if (openKeymap(display)) setKeyDownQuery(glutKeyHeldDown);
    registerCallbacks();
}

int runGame(int argc, char** argv) {
    // Console lines (the car's position on placing, model and save messages)
    // must reach a terminal or a pipe when printed, not at exit.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    openWindow(&argc, argv);
    setElapsedSource(glutElapsed);
    setLoopHooks({drawFrame, armGlutTimer});
    openSdlAudio();
    loadTextures();
    playSound("ArquivosJogo\\mus.wav", true);
    printHelp();
    loadGame();
    setUpScenery();
    gameTimer(0);
    glutMainLoop();
    return 0;
}
