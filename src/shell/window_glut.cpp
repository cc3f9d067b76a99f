// The window seam on freeglut. The loop runs freeglut's event pass one at a
// time rather than glutMainLoop, whose return tears freeglut down (the GL
// driver would draw every frame it still holds first): a quit ends it at
// once, and no callback reaches the game once a quit is asked for.
#include <GL/freeglut.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "shell/key_codes.h"
#include "shell/window.h"
#include "shell/window_glut_system.h"

namespace {

// GLUT's special keys and the game's codes for them.
constexpr std::pair<int, int> specialKeys[] = {
    {GLUT_KEY_F1, keyF1},           {GLUT_KEY_F2, keyF2},           {GLUT_KEY_F3, keyF3},
    {GLUT_KEY_F4, keyF4},           {GLUT_KEY_F5, keyF5},           {GLUT_KEY_F6, keyF6},
    {GLUT_KEY_F7, keyF7},           {GLUT_KEY_F8, keyF8},           {GLUT_KEY_F9, keyF9},
    {GLUT_KEY_F10, keyF10},         {GLUT_KEY_F11, keyF11},         {GLUT_KEY_F12, keyF12},
    {GLUT_KEY_LEFT, arrowLeft},     {GLUT_KEY_UP, arrowUp},         {GLUT_KEY_RIGHT, arrowRight},
    {GLUT_KEY_DOWN, arrowDown},     {GLUT_KEY_PAGE_UP, keyPageUp},  {GLUT_KEY_PAGE_DOWN, keyPageDown},
    {GLUT_KEY_HOME, keyHome},       {GLUT_KEY_END, keyEnd},         {GLUT_KEY_INSERT, keyInsert},
    {GLUT_KEY_NUM_LOCK, keyNumLock}, {GLUT_KEY_BEGIN, keyBegin},    {GLUT_KEY_DELETE, keyDelete},
    {GLUT_KEY_SHIFT_L, keyShiftLeft}, {GLUT_KEY_SHIFT_R, keyShiftRight}, {GLUT_KEY_CTRL_L, keyCtrlLeft},
    {GLUT_KEY_CTRL_R, keyCtrlRight}, {GLUT_KEY_ALT_L, keyAltLeft},  {GLUT_KEY_ALT_R, keyAltRight},
    {GLUT_KEY_SUPER_L, keySuperLeft}, {GLUT_KEY_SUPER_R, keySuperRight}};

// A key freeglut may add later keeps its own number, as demos stored it.
int gameSpecialKey(int glutKey) {
    for (const auto& [glut, game] : specialKeys) {
        if (glut == glutKey) return game;
    }
    return glutKey;
}

bool quitting = false;
int quitStatus = 0;
int openWindows = 0;

void (*drawHandler)() = nullptr;
void (*reshapeHandler)(int, int) = nullptr;
void (*keyDownHandler)(unsigned char, int, int) = nullptr;
void (*keyUpHandler)(unsigned char, int, int) = nullptr;
void (*specialDownHandler)(int, int, int) = nullptr;
void (*specialUpHandler)(int, int, int) = nullptr;
void (*dragHandler)(int, int) = nullptr;
void (*closeHandler)() = nullptr;
void (*fatalErrorHandler)(const char*) = nullptr;
void (*sessionEndHandler)() = nullptr;

void drawCallback() {
    if (!quitting && drawHandler) drawHandler();
}
void reshapeCallback(int width, int height) {
    if (!quitting && reshapeHandler) reshapeHandler(width, height);
}
void keyDownCallback(unsigned char key, int x, int y) {
    if (!quitting && keyDownHandler) keyDownHandler(key, x, y);
}
void keyUpCallback(unsigned char key, int x, int y) {
    if (!quitting && keyUpHandler) keyUpHandler(key, x, y);
}
void specialDownCallback(int key, int x, int y) {
    if (!quitting && specialDownHandler) specialDownHandler(gameSpecialKey(key), x, y);
}
void specialUpCallback(int key, int x, int y) {
    if (!quitting && specialUpHandler) specialUpHandler(gameSpecialKey(key), x, y);
}
void motionCallback(int x, int y) {
    if (!quitting && dragHandler) dragHandler(x, y);
}
void closeCallback() {
    if (!quitting && closeHandler) closeHandler();
    if (--openWindows == 0) quitWindowLoop(0);
}

// The system ends the process as soon as its session's end is heard: the
// loop can't end it, so the process ends here, with the quit's status.
void sessionEndCallback() {
    if (!quitting && sessionEndHandler) sessionEndHandler();
    std::fflush(nullptr);
    std::_Exit(quitting ? quitStatus : 0);
}

void fatalErrorCallback(const char* format, va_list arguments) {
    char line[1024];
    std::vsnprintf(line, sizeof line, format, arguments);
    if (fatalErrorHandler) fatalErrorHandler(line);
}

// The timers armed and not yet run: their times on GLUT's clock, to wait for
// the next one. freeglut runs them in its event pass.
struct Timer {
    int dueMs;
    void (*onTime)();
};
std::vector<Timer> timers;
std::vector<int> freeSlots;

void timerCallback(int slot) {
    void (*onTime)() = timers[slot].onTime;
    timers[slot].onTime = nullptr;
    freeSlots.push_back(slot);
    if (!quitting) onTime();
}

int msUntilNextTimer() {
    int next = INT_MAX;
    for (const Timer& t : timers) {
        if (t.onTime) next = std::min(next, t.dueMs);
    }
    return next == INT_MAX ? INT_MAX : std::max(0, next - windowElapsedMs());
}

}  // namespace

void initWindowSystem(std::vector<char*>& arguments) {
    int argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    glutInit(&argc, arguments.data());
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(0, 0);
}

void openWindow(int width, int height, const char* title) {
    // The close callback decides what a close does (onWindowClose).
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutInitWindowSize(width, height);
    glutCreateWindow(title);
    ++openWindows;
    holdSystemConnection();
    glutDisplayFunc(drawCallback);
    glutReshapeFunc(reshapeCallback);
    glutKeyboardFunc(keyDownCallback);
    glutKeyboardUpFunc(keyUpCallback);
    glutSpecialFunc(specialDownCallback);
    glutSpecialUpFunc(specialUpCallback);
    glutMotionFunc(motionCallback);
    glutCloseFunc(closeCallback);
    drawHandler = nullptr;
    reshapeHandler = nullptr;
    keyDownHandler = keyUpHandler = nullptr;
    specialDownHandler = specialUpHandler = nullptr;
    dragHandler = nullptr;
    closeHandler = nullptr;
}

void toggleFullscreen() { glutFullScreenToggle(); }
void redrawWindow() { glutPostRedisplay(); }
void swapWindowBuffers() { glutSwapBuffers(); }

void onWindowDraw(void (*callback)()) { drawHandler = callback; }
void onWindowReshape(void (*callback)(int, int)) { reshapeHandler = callback; }
void onKeyDown(void (*callback)(unsigned char, int, int)) { keyDownHandler = callback; }
void onKeyUp(void (*callback)(unsigned char, int, int)) { keyUpHandler = callback; }
void onSpecialKeyDown(void (*callback)(int, int, int)) { specialDownHandler = callback; }
void onSpecialKeyUp(void (*callback)(int, int, int)) { specialUpHandler = callback; }
void onMouseDrag(void (*callback)(int, int)) { dragHandler = callback; }
void onWindowClose(void (*callback)()) { closeHandler = callback; }
void onSessionEnd(void (*end)()) {
    sessionEndHandler = end;
    watchSessionEnd(sessionEndCallback);
}
void onWindowFatalError(void (*report)(const char*)) {
    fatalErrorHandler = report;
    glutInitErrorFunc(fatalErrorCallback);
}

int windowElapsedMs() { return glutGet(GLUT_ELAPSED_TIME); }

void setWindowTimer(int delayMs, void (*onTime)()) {
    int slot;
    if (freeSlots.empty()) {
        slot = static_cast<int>(timers.size());
        timers.push_back({});
    } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    timers[slot] = {windowElapsedMs() + delayMs, onTime};
    glutTimerFunc(static_cast<unsigned>(delayMs), timerCallback, slot);
}

bool windowCloseWaiting() { return systemCloseWaiting(); }
bool windowPressOnlyRepeats() { return systemPressOnlyRepeats(); }

// One turn of the loop is freeglut's event pass: the window system's events,
// the timers that are due, the drawing asked for. Once it ends, no callback
// reaches the game (freeglut's teardown at exit closes its windows).
int runWindowLoop() {
    quitting = false;
    holdSystemConnection();
    while (!quitting) {
        glutMainLoopEvent();
        if (!quitting) waitForSystemEvents(msUntilNextTimer());
    }
    return quitStatus;
}

void runWindowLoopThen(void (*then)(int status)) {
    const int status = runWindowLoop();
    then(status);
    std::exit(status);
}

void quitWindowLoop(int status) {
    if (quitting) return;
    quitting = true;
    quitStatus = status;
}
