#include "shell/game_window.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "models/scenery.h"
#include "platform/audio.h"
#include "platform/audio_sdl.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/heap.h"
#include "render/camera_setup.h"
#include "render/city_draw.h"
#include "render/device.h"
#include "render/frame.h"
#include "render/frame_update.h"
#include "render/overlay_draw.h"
#include "render/textures.h"
#include "shell/autosave.h"
#include "shell/command_line.h"
#include "shell/input.h"
#include "shell/demo.h"
#include "shell/demo_file.h"
#include "shell/game_end.h"
#include "shell/game_loop.h"
#include "shell/help_text.h"
#include "shell/key_codes.h"
#include "shell/key_repeat.h"
#include "shell/keyboard.h"
#include "shell/screen_keys.h"
#include "shell/screenshot_file.h"
#include "shell/window.h"
#include "vehicle/camera.h"
#include "world/game_state.h"
#include "world/messages.h"
#include "world/save_file.h"
#include "world/screens.h"

namespace {

// A replay draws the recorded frames itself; exposing the window shows the
// next one, and keys other than closing the window do nothing.
void noDisplay() {}

// The window was closed but the unsaved play could not be kept: a small
// window of its own says why and lets the player try again or leave.
bool gameWindowGone = false;
std::string closeProblem;
bool processEnding = false;
void noteProcessEnding() { processEnding = true; }

void drawCloseProblem() {
    rdClearColor(0, 0, 0, 1);
    rdClear(RD_COLOR_BUFFER_BIT | RD_DEPTH_BUFFER_BIT);
    beginOverlay();
    drawOverlayText(20, 40, "O jogo nao salvo nao pode ser guardado", TextFont::helvetica18, 1, 0.85f, 0.3f);
    drawOverlayText(20, 70, "Motivo: " + closeProblem, TextFont::helvetica12);
    drawOverlayText(20, 110, "t ou Enter: tentar de novo", TextFont::helvetica18);
    drawOverlayText(20, 136, "s ou fechar a janela: Sair sem salvar", TextFont::helvetica18);
    endOverlay();
    swapWindowBuffers();
}

void closeProblemKey(unsigned char key, int, int) {
    const int letter = std::tolower(key);
    if (letter == 's') {
        quitWindowLoop(0);
        return;
    }
    if (letter != 't' && key != '\r' && key != '\n') return;
    std::string why;
    if (autosaveIfChanged(&why) != AutosaveOutcome::failed) {
        quitWindowLoop(0);
        return;
    }
    closeProblem = why;
    redrawWindow();
}

void closeProblemReshape(int width, int height) {
    game.windowWidth = width;
    game.windowHeight = height;
    rdViewport(0, 0, width, height);
}

// The window's close in play: the end action keeps the play and the loop
// ends; when it can't, the game's window is gone all the same, so the choice
// opens in a window of its own. Closing that one too leaves without saving.
void onPlayWindowClose() {
    if (processEnding) return;  // the window system closes its windows as the process exits
    if (gameWindowGone) {
        quitWindowLoop(0);
        return;
    }
    runEndAction();
    if (lastAutosaveFailure().empty()) {
        quitWindowLoop(0);
        return;
    }
    gameWindowGone = true;
    closeProblem = lastAutosaveFailure();
    openWindow(std::max(640, overlayTextWidth("Motivo: " + closeProblem, TextFont::helvetica12) + 40), 170,
               "Vilarota - o jogo nao salvo nao pode ser guardado");
    onWindowDraw(drawCloseProblem);
    onWindowReshape(closeProblemReshape);
    onKeyDown(closeProblemKey);
    onWindowClose(onPlayWindowClose);
}

// A signal only asks the game to end; the loop ends here, in a timer call:
// before the game's timer, or right after it when the signal came during its
// ticks or its frame (gameTimer stops early then). Key releases held back as
// possible auto-repeats take effect before the game's timer runs its ticks.
void onTimer() {
    if (gameWindowGone) return;  // the game is over; only the choice after a failed autosave is left
    if (!endRequested()) {
        settleKeyReleases();
        gameTimer(0);
    }
    if (endRequested()) quitWindowLoop(0);
}


// The window system ends the process with its own message when there is no display;
// say it plainly instead. The display is the one the window system will open (its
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
    rdViewport(0, 0, width, height);
    // A minimised window reports a height of 0; viewAspect keeps it finite.
    loadPerspective(viewAspect(width, height));
    rdMatrixMode(RD_MODELVIEW);
}

namespace {

void mouseMotion(int x, int y) { inputMouseDrag(x, y); }

// The game is about to end: a signal came, or the window was asked to close
// (freeglut hears it once the frame in progress returns). A frame then stops
// early and is never shown.
bool endComing() { return endRequested() || windowCloseWaiting(); }

}  // namespace

// Every frame drawn in play is noted in a demo being recorded.
void displayFrame() {
    recordFrame();
    beginFrame();
    composeFrame();
    // A frame cut short because the game is ending is never shown; what a
    // frame changes in the game (beginFrame, endFrame) changes all the same,
    // as a replay of the recording will change it.
    if (!endComing()) {
        if (takeScreenshotRequest()) takeScreenshot();
        swapWindowBuffers();
    }
    endFrame();
}

// A replayed frame: the same update around the drawing as in play, and the
// screenshot where the recording's F12 asked for one.
void replayFrame() {
    beginFrame();
    composeFrame();
    if (takeScreenshotRequest()) takeScreenshot();
    swapWindowBuffers();
    endFrame();
}

namespace {

// F11 belongs to the window, not to the game: fullscreen. Every other
// special key goes to the game, F12 (the screenshot) included, so a
// recording replays its screenshots.
void specialKeyDown(int key, int x, int y) {
    if (key == keyF11) {
        toggleFullscreen();
    } else {
        repeatAwareSpecialDown(key, x, y);
    }
}

}  // namespace

namespace {

std::string noticeText;
int noticeStatus = 1;

void drawNotice() {
    rdClearColor(0, 0, 0, 1);
    rdClear(RD_COLOR_BUFFER_BIT | RD_DEPTH_BUFFER_BIT);
    beginOverlay();
    const float width = static_cast<float>(overlayTextWidth(noticeText, TextFont::helvetica18)) + 40;
    const float left = std::max(0.0f, (static_cast<float>(overlayWidth()) - width) / 2);
    const float top = static_cast<float>(overlayHeight()) / 2 - 40;
    drawPanel(left, top, width, 80);
    drawOverlayText(left + 20, top + 32, noticeText, TextFont::helvetica18, 1, 0.85f, 0.3f);
    drawOverlayText(left + 20, top + 60, "Qualquer tecla fecha esta janela", TextFont::helvetica12, 0.8f, 0.8f, 0.8f);
    endOverlay();
    swapWindowBuffers();
}

void endNotice() { quitWindowLoop(noticeStatus); }
void exitAfterNotice(int status) { std::exit(status); }
void endNoticeOnKey(unsigned char, int, int) { endNotice(); }
void endNoticeOnSpecial(int, int, int) { endNotice(); }
void noticeReshape(int width, int height) {
    game.windowWidth = width;
    game.windowHeight = height;
    rdViewport(0, 0, width, height);
}

}  // namespace

void showNoticeAndExit(const std::string& text, int status) {
    noticeText = text;
    noticeStatus = status;
    onWindowDraw(drawNotice);
    onWindowReshape(noticeReshape);
    onKeyDown(endNoticeOnKey);
    onSpecialKeyDown(endNoticeOnSpecial);
    onWindowClose(endNotice);
    setWindowTimer(10000, endNotice);
    runWindowLoopThen(exitAfterNotice);
}

void registerPlayCallbacks() {
    onWindowDraw(displayFrame);
    onWindowReshape(reshape);
    onKeyDown(repeatAwareKeyDown);
    onKeyUp(repeatAwareKeyUp);
    onSpecialKeyDown(specialKeyDown);
    onSpecialKeyUp(repeatAwareSpecialUp);
    onMouseDrag(mouseMotion);
    onWindowClose(onPlayWindowClose);
    std::atexit(noteProcessEnding);  // runs before GLUT's own clean-up, registered earlier
    setCityDrawStop(endComing);
}

void openGameWindow(std::vector<char*>& arguments) {
    // The window system takes its own arguments out: read the display first.
    const char* display = displayName(static_cast<int>(arguments.size()), arguments.data());
    DisplayProbe* probe = requireDisplay(display);
    keepFrameMemory();
    initWindowSystem(arguments);
    openWindow(800, 600, "Vilarota - feito pela equipe Vilarota");
    releaseDisplay(probe);
    keepGlDriverLoaded();
    setReleasesAreReal(windowPressOnlyRepeats());
}

void registerReplayCallbacks() {
    onWindowDraw(noDisplay);
    onWindowReshape(reshapeProjection);
    onWindowClose(runEndAction);
}

void armGameTimer(int delayMs) { setWindowTimer(delayMs, onTimer); }

void reshape(int width, int height) {
    inputReshape(width, height);
    reshapeProjection(width, height);
}
