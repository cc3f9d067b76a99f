#include "shell/window.h"

#include <GL/freeglut.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "models/scenery.h"
#include "platform/audio.h"
#include "platform/audio_sdl.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/file_replace.h"
#include "platform/heap.h"
#include "platform/x_autorepeat.h"
#include "render/frame.h"
#include "render/frame_update.h"
#include "render/screenshot.h"
#include "render/textures.h"
#include "shell/autosave.h"
#include "shell/command_line.h"
#include "shell/input.h"
#include "shell/demo.h"
#include "shell/demo_file.h"
#include "shell/game_end.h"
#include "shell/game_loop.h"
#include "shell/help_text.h"
#include "shell/key_repeat.h"
#include "shell/screen_keys.h"
#include "world/game_state.h"
#include "world/messages.h"
#include "world/save_file.h"
#include "world/screens.h"

namespace {

// A replay draws the recorded frames itself; exposing the window shows the
// next one, and keys other than closing the window do nothing.
void noDisplay() {}

// A signal only asks the game to end; it ends here, between two timer calls.
// Key releases held back as possible auto-repeats take effect before the
// game's timer runs its ticks.
void onTimer(int value) {
    if (endRequested()) {
        runEndAction();
        std::exit(0);
    }
    settleKeyReleases();
    gameTimer(value);
}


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

}  // namespace

void reshapeProjection(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A minimised window reports a height of 0; keep the aspect finite.
    gluPerspective(60, static_cast<double>(width) / (height > 0 ? height : 1), 1, 1000);
    glMatrixMode(GL_MODELVIEW);
}

namespace {

void mouseMotion(int x, int y) { inputMouseDrag(x, y); }

bool screenshotAsked = false;  // F12 was pressed: the next frame is saved

// The frame just drawn, as "vilarota-YYYYMMDD-HHMMSS.png" in the play folder
// (with a number added if anything holds that name, a link included: the
// picture is only ever a new file). It is read from the back buffer before
// the swap: after it, that buffer's content is undefined.
void takeScreenshot() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "vilarota-%Y%m%d-%H%M%S", std::localtime(&now));
    std::string name;
    const int fd = createFirstFreeName(stamp, ".png", 999, name);
    std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (fd >= 0 && !file) close(fd);
    glReadBuffer(GL_BACK);
    bool written = file && writePng(readFrame(), file);
    if (file) written = std::fclose(file) == 0 && written;
    if (written) {
        std::printf("\nVilarota: screenshot saved as %s\n", name.c_str());
        showMessage("Foto da tela salva em " + name);
        return;
    }
    if (fd >= 0) std::remove(name.c_str());  // the picture this call began
    std::fprintf(stderr, "Vilarota: could not write the screenshot %s\n", name.c_str());
    showMessage("Nao foi possivel gravar a foto da tela " + name);
}

}  // namespace

// Every frame drawn in play is noted in a demo being recorded.
void displayFrame() {
    recordFrame();
    beginFrame();
    composeFrame();
    if (screenshotAsked) {
        screenshotAsked = false;
        takeScreenshot();
    }
    glutSwapBuffers();
    endFrame();
}

// A replayed frame: the same update around the drawing as in play.
void replayFrame() {
    beginFrame();
    drawFrame();
    endFrame();
}

namespace {

// F11 and F12 belong to the window, not to the game: fullscreen and a
// screenshot. Every other special key goes to the game.
void specialKeyDown(int key, int x, int y) {
    if (key == GLUT_KEY_F11) {
        glutFullScreenToggle();
    } else if (key == GLUT_KEY_F12) {
        screenshotAsked = true;
    } else {
        repeatAwareSpecialDown(key, x, y);
    }
}

}  // namespace

void registerPlayCallbacks() {
    glutDisplayFunc(displayFrame);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(repeatAwareKeyDown);
    glutKeyboardUpFunc(repeatAwareKeyUp);
    glutSpecialFunc(specialKeyDown);
    glutSpecialUpFunc(repeatAwareSpecialUp);
    glutMotionFunc(mouseMotion);
    glutCloseFunc(runEndAction);
}

void openWindow(std::vector<char*>& arguments) {
    int argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    // glutInit takes its own arguments out of argv: read the display first.
    const char* display = displayName(argc, arguments.data());
    DisplayProbe* probe = requireDisplay(display);
    keepFrameMemory();
    glutInit(&argc, arguments.data());
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(800, 600);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Vilarota - feito pela equipe Vilarota");
    releaseDisplay(probe);
    keepGlDriverLoaded();
    setReleasesAreReal(requestPressOnlyRepeats());
}

void registerReplayCallbacks() {
    glutDisplayFunc(noDisplay);
    glutReshapeFunc(reshapeProjection);
    glutCloseFunc(runEndAction);
}

int windowElapsedMs() { return glutGet(GLUT_ELAPSED_TIME); }

void armGameTimer(int delayMs) { glutTimerFunc(static_cast<unsigned>(delayMs), onTimer, 0); }

void reshape(int width, int height) {
    inputReshape(width, height);
    reshapeProjection(width, height);
}
