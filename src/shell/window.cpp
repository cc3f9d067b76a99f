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
#include "render/frame.h"
#include "render/textures.h"
#include "shell/game_loop.h"
#include "shell/help_text.h"
#include "shell/keyboard.h"
#include "world/game_state.h"
#include "world/save_file.h"

namespace {

int glutElapsed() { return glutGet(GLUT_ELAPSED_TIME); }

void armGlutTimer(int delayMs) { glutTimerFunc(static_cast<unsigned>(delayMs), gameTimer, 0); }

// freeglut ends the process with its own message when there is no display;
// say it plainly instead. A server that is busy resetting gets two seconds.
DisplayProbe* requireDisplay() {
    const char* name = std::getenv("DISPLAY");
    DisplayProbe* probe = holdDisplay(name ? 2000 : 0);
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
    glutKeyboardFunc(keyDown);
    glutKeyboardUpFunc(keyUp);
    glutSpecialFunc(specialDown);
    glutSpecialUpFunc(specialUp);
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
    DisplayProbe* probe = requireDisplay();
    keepFrameMemory();
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(800, 600);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Vilarota - feito pela equipe Vilarota");
    releaseDisplay(probe);
    registerCallbacks();
}

int runGame(int argc, char** argv) {
    openWindow(&argc, argv);
    setElapsedSource(glutElapsed);
    setLoopHooks({drawFrame, armGlutTimer});
    openSdlAudio();
    loadTextures();
    playSound("ArquivosJogo\\mus.wav", true);
    printHelp();
    if (loadGame() == LoadOutcome::refused) return 1;  // the save is left as it is
    setUpScenery();
    gameTimer(0);
    glutMainLoop();
    return 0;
}
