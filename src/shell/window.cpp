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
#include "platform/heap.h"
#include "platform/x_autorepeat.h"
#include "render/frame.h"
#include "render/screenshot.h"
#include "render/textures.h"
#include "shell/autosave.h"
#include "shell/command_line.h"
#include "shell/demo.h"
#include "shell/demo_file.h"
#include "shell/game_end.h"
#include "shell/game_loop.h"
#include "shell/help_text.h"
#include "shell/key_repeat.h"
#include "world/game_state.h"
#include "world/save_file.h"

namespace {

CommandLine commandLine;

int glutElapsed() { return glutGet(GLUT_ELAPSED_TIME); }

// A signal only asks the game to end; it ends here, between two timer calls.
void onTimer(int value) {
    if (endRequested()) {
        runEndAction();
        std::exit(0);
    }
    gameTimer(value);
}

void armGlutTimer(int delayMs) { glutTimerFunc(static_cast<unsigned>(delayMs), onTimer, 0); }

// Every frame drawn in play is noted in a demo being recorded.
void displayFrame() {
    recordFrame();
    drawFrame();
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

void reshapeProjection(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A minimised window reports a height of 0; keep the aspect finite.
    gluPerspective(60, static_cast<double>(width) / (height > 0 ? height : 1), 1, 1000);
    glMatrixMode(GL_MODELVIEW);
}

void mouseMotion(int x, int y) { inputMouseDrag(x, y); }

// The picture on the screen, as "vilarota-YYYYMMDD-HHMMSS.png" in the play
// folder (with a number added if that name is taken).
void takeScreenshot() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "vilarota-%Y%m%d-%H%M%S", std::localtime(&now));
    std::string name = std::string(stamp) + ".png";
    for (int n = 2; access(name.c_str(), F_OK) == 0 && n < 1000; ++n) name = std::string(stamp) + "-" + std::to_string(n) + ".png";
    glReadBuffer(GL_FRONT);
    const bool saved = saveScreenshot(name);
    glReadBuffer(GL_BACK);
    if (saved) {
        std::printf("\nVilarota: screenshot saved as %s\n", name.c_str());
    } else {
        std::fprintf(stderr, "Vilarota: could not write the screenshot %s\n", name.c_str());
    }
}

// F11 and F12 belong to the window, not to the game: fullscreen and a
// screenshot. Every other special key goes to the game.
void specialKeyDown(int key, int x, int y) {
    if (key == GLUT_KEY_F11) {
        glutFullScreenToggle();
    } else if (key == GLUT_KEY_F12) {
        takeScreenshot();
    } else {
        repeatAwareSpecialDown(key, x, y);
    }
}

void registerCallbacks() {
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

// ---------------------------------------------------------------- replays

// A replay draws the recorded frames itself; exposing the window shows the
// next one, and keys other than closing the window do nothing.
void noDisplay() {}

// Ends a replay with the outcome: for a timed one, only when it failed.
void endReplay(bool quietWhenMatching) {
    std::string message;
    const char* saveOut = commandLine.saveOut.empty() ? nullptr : commandLine.saveOut.c_str();
    const int status = finishReplay(saveOut, message);
    if (status != 0 || !quietWhenMatching) std::fprintf(status == 0 ? stdout : stderr, "\n%s\n", message.c_str());
    std::exit(status);
}

// Real time: the replay runs one tick per elapsed millisecond, as the game did.
void playTimer(int) {
    static int startMs = glutElapsed();
    switch (replayStep(glutElapsed() - startMs)) {
        case ReplayStep::frame:
            drawFrame();
            glutTimerFunc(0, playTimer, 0);
            break;
        case ReplayStep::caughtUp: glutTimerFunc(1, playTimer, 0); break;
        default: endReplay(false);
    }
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Every recorded frame, with the ticks before it, as fast as the machine can.
void timedemoTimer(int) {
    std::vector<double> frameMs;
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (replayStep(maxDemoTicks) == ReplayStep::frame) {
        drawFrame();
        glFinish();
        frameMs.push_back(msSince(last));
        last = std::chrono::steady_clock::now();
    }
    const double seconds = msSince(start) / 1000;
    std::sort(frameMs.begin(), frameMs.end());
    const std::size_t n = frameMs.size();
    std::printf("\nVilarota: timedemo %s: %zu frames in %.3f s, %.1f fps; fastest %.2f ms, median %.2f ms, slowest %.2f ms\n",
                commandLine.demoPath.c_str(), n, seconds, seconds > 0 ? n / seconds : 0.0, n ? frameMs.front() : 0.0,
                n ? frameMs[n / 2] : 0.0, n ? frameMs.back() : 0.0);
    endReplay(true);
}

int runReplay() {
    const bool timed = commandLine.mode == RunMode::timedemo;
    glutDisplayFunc(noDisplay);
    glutReshapeFunc(reshapeProjection);
    if (!timed) openSdlAudio();  // a timed replay must not wait for tones
    loadTextures();
    if (!timed) playSound("ArquivosJogo\\mus.wav", true);
    std::string error;
    if (!startReplay(commandLine.demoPath.c_str(), error)) {
        std::fprintf(stderr, "Vilarota: demo %s\n", error.c_str());
        return 1;
    }
    useScenerySeedFromReplay(true);
    setUpScenery();
    useScenerySeedFromReplay(false);
    glutTimerFunc(0, timed ? timedemoTimer : playTimer, 0);
    glutMainLoop();
    return 0;
}

// ---------------------------------------------------------------- play

// What the game does when it ends by the window or a signal.
void endOfGame() {
    finishRecording();
    autosaveIfChanged();
}

// The save, or with --continue the autosave; says in one line when a newer
// autosave than the save is waiting.
LoadOutcome loadStartingGame() {
    if (!commandLine.continueAutosave) {
        announceNewerAutosave();
        return loadGame();
    }
    if (access(autosaveFileName, F_OK) != 0) {
        std::printf("\nVilarota: there is no %s to continue from; starting from the save\n", autosaveFileName);
        return loadGame();
    }
    const LoadResult result = loadGameFrom(autosaveFileName);
    if (!result.message.empty()) std::printf("\n%s\n", result.message.c_str());
    if (!result.historyMessage.empty()) std::printf("\n%s\n", result.historyMessage.c_str());
    return result.outcome;
}

int play() {
    const bool recording = commandLine.mode == RunMode::record;
    const char* startSave = commandLine.continueAutosave ? autosaveFileName : saveFileName;
    if (recording && !startRecording(commandLine.demoPath.c_str(), startSave)) {
        std::fprintf(stderr, "Vilarota: could not write the demo %s\n", commandLine.demoPath.c_str());
        return 1;
    }
    registerCallbacks();
    setElapsedSource(glutElapsed);
    setLoopHooks({displayFrame, armGlutTimer});
    openSdlAudioLater();
    loadTextures();
    playSound("ArquivosJogo\\mus.wav", true);
    printHelp();
    if (loadStartingGame() == LoadOutcome::refused) return 1;  // the file is left as it is
    noteStartState();
    recordSceneryReadings(true);
    setUpScenery();
    recordSceneryReadings(false);
    catchEndSignals();
    setEndAction(endOfGame);
    gameTimer(0);
    finishOpeningSdlAudio();  // the first frame is up: now the music starts
    glutMainLoop();
    return 0;
}

}  // namespace

void reshape(int width, int height) {
    inputReshape(width, height);
    reshapeProjection(width, height);
}

int runGame(int argc, char** argv) {
    // Console lines (the car's position on placing, model and save messages)
    // must reach a terminal or a pipe when printed, not at exit.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    commandLine = parseCommandLine(argc, argv);
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "Vilarota: %s (vilarota --help lists the options)\n", commandLine.error.c_str());
        return 2;
    }
    switch (commandLine.mode) {
        case RunMode::help: std::fputs(usageText().c_str(), stdout); return 0;
        case RunMode::version: std::fputs(versionText().c_str(), stdout); return 0;
        case RunMode::verify:
            return verifyDemo(commandLine.demoPath.c_str(), commandLine.saveOut.empty() ? nullptr : commandLine.saveOut.c_str());
        default: break;
    }
    openWindow(commandLine.glutArgs);
    if (commandLine.mode == RunMode::replay || commandLine.mode == RunMode::timedemo) return runReplay();
    return play();
}
