#include "shell/sessions.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "models/scenery.h"
#include "platform/audio.h"
#include "platform/audio_sdl.h"
#include "platform/clock.h"
#include "platform/folder_lock.h"
#include "platform/folder_opener.h"
#include "platform/game_folders.h"
#include "platform/page_files.h"
#include "platform/play_storage.h"
#include "platform/same_file.h"
#include "render/device.h"
#include "render/textures.h"
#include "shell/autosave.h"
#include "shell/command_line.h"
#include "shell/demo.h"
#include "shell/demo_file.h"
#include "shell/demo_source.h"
#include "shell/game_end.h"
#include "shell/game_window.h"
#include "shell/game_loop.h"
#include "shell/help_text.h"
#include "shell/save_transfer.h"
#include "shell/screen_keys.h"
#include "shell/window.h"
#include "vehicle/camera.h"
#include "world/game_speed.h"
#include "world/game_state.h"
#include "world/messages.h"
#include "world/save_file.h"
#include "world/screens.h"

namespace {

CommandLine commandLine;

// The end of the system's session: the process may end at any moment once
// the window has heard it, so the end action runs right away.
void endAtSessionEnd() {
    runEndAction();
    quitWindowLoop(0);
}

// ---------------------------------------------------------------- replays

// Ends a replay with the outcome: for a timed one, only when it failed.
void endReplay(bool quietWhenMatching) {
    setEndAction(nullptr);  // the window closing as the process exits stops nothing
    std::string message;
    const char* saveOut = commandLine.saveOut.empty() ? nullptr : commandLine.saveOut.c_str();
    const int status = finishReplay(saveOut, message);
    if (status != 0 || !quietWhenMatching) std::fprintf(status == 0 ? stdout : stderr, "\n%s\n", message.c_str());
    quitWindowLoop(status);
}

// Closing the window, SIGINT, SIGTERM or SIGHUP end a replay between two frames, with
// a line that says how far it came.
void replayStoppedEarly() {
    std::string message;
    const int status = stopReplay(endRequested() ? "by a signal" : "by closing the window", message);
    std::fprintf(stderr, "\n%s\n", message.c_str());
    quitWindowLoop(status);
}

// A replay's timer call: false when a signal ended the replay instead.
bool replayGoesOn() {
    if (!endRequested()) return true;
    runEndAction();
    return false;
}

// Real time: the replay runs as many ticks per elapsed millisecond as the
// game's speed then was, as the game did. A recorded pause drew a frame every
// pausedFrameMs without ticks: its frames are shown at that pace again, and
// the ticks' clock stands still meanwhile, so the pause lasts as long and is
// not made up afterwards.
void playTimer() {
    static int lastMs = windowElapsedMs();
    static std::int64_t targetTicks = 0;
    if (!replayGoesOn()) return;
    const int now = windowElapsedMs();
    targetTicks += static_cast<std::int64_t>(now - lastMs) * gameSpeed();
    lastMs = now;
    switch (replayStep(targetTicks)) {
        case ReplayStep::frame:
            replayFrame();
            if (gamePaused()) {
                targetTicks = ticksRun();
                setWindowTimer(pausedFrameMs, playTimer);
            } else {
                setWindowTimer(0, playTimer);
            }
            break;
        case ReplayStep::caughtUp: setWindowTimer(1, playTimer); break;
        default: endReplay(false);
    }
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Timedemo {
    std::vector<double> frameMs;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last = start;
};

void reportTimedemo(const Timedemo& t) {
    const double seconds = msSince(t.start) / 1000;
    std::vector<double> sorted = t.frameMs;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    std::printf("\nVilarota: timedemo %s: %zu frames in %.3f s, %.1f fps; fastest %.2f ms, median %.2f ms, slowest %.2f ms\n",
                commandLine.demoPath.c_str(), n, seconds, seconds > 0 ? n / seconds : 0.0, n ? sorted.front() : 0.0,
                n ? sorted[n / 2] : 0.0, n ? sorted.back() : 0.0);
}

// Every recorded frame, with the ticks before it, as fast as the machine can:
// one frame a timer call, so the window and the signals are heard between.
void timedemoTimer() {
    static Timedemo timing;
    if (!replayGoesOn()) return;
    if (replayStep(maxDemoTicks) == ReplayStep::frame) {
        replayFrame();
        rdFinish();
        timing.frameMs.push_back(msSince(timing.last));
        timing.last = std::chrono::steady_clock::now();
        setWindowTimer(0, timedemoTimer);
        return;
    }
    reportTimedemo(timing);
    endReplay(true);
}

// After a replay's loop: the process ends with the replay's status.
void endWithReplayStatus(int status) { std::exit(status); }

int runReplay() {
    const bool timed = commandLine.mode == RunMode::timedemo;
    registerReplayCallbacks();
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
    catchEndSignals();
    onSessionEnd(endAtSessionEnd);
    setEndAction(replayStoppedEarly);
    setWindowTimer(0, timed ? timedemoTimer : playTimer);
    runWindowLoopThen(endWithReplayStatus);
}

// ---------------------------------------------------------------- play

// What the game does when it ends by the window or a signal. A signal can't
// ask the player, so a failed autosave is said on the console alone.
// The state's bytes are made once for the recording's digest and the autosave.
void endOfGame() {
    const std::string stateBytes = currentStateBytes();
    finishRecording(stateBytes);
    autosaveIfChanged(stateBytes);
}

// A game just loaded is where this session starts: the camera goes behind
// the car, and the state is noted to tell later whether anything changed.
void startFromLoaded(const std::string& loadedAutosave = "") {
    placeCameraBehindCar();
    noteStartState(loadedAutosave);
}

// A new game in the running session: the loop's clock, the window's size and
// the sound go on as they are.
void restartAsNewGame() {
    const GameState running = game;
    resetGame();
    game.simClockMs = running.simClockMs;
    game.windowWidth = running.windowWidth;
    game.windowHeight = running.windowHeight;
    game.musicOn = running.musicOn;
    game.musicLoopOn = running.musicLoopOn;
    game.engineLoopOn = running.engineLoopOn;
    game.soundRestoreCountdown = running.soundRestoreCountdown;
}

LoadOutcome loadTheSave() {
    const LoadOutcome outcome = loadGame();
    startFromLoaded();
    return outcome;
}

// Loads the unsaved game offered at start-up, as --continue and the menu do,
// and says what it gave. A refused one is left as it is and gives a new game,
// none of its numbers kept; this session never writes over it.
LoadOutcome loadOfferedAutosave() {
    const std::string offered = offeredAutosave();
    if (offered.empty()) {
        if (passedOverNewest().empty()) {
            std::printf("\nVilarota: there is no unsaved game to continue from; starting from the save\n");
        } else {
            std::printf("\nVilarota: %s; starting from the save\n", passedOverNewest().c_str());
            showMessage("O jogo nao salvo e mais antigo que o jogo salvo: continuando do jogo salvo");
        }
        return loadTheSave();
    }
    forgetOfferedGame();
    const LoadResult result = loadGameFrom(offered.c_str());
    reportLoad(offered.c_str(), result);
    if (result.outcome == LoadOutcome::refused) {
        restartAsNewGame();
        showMessage(offered + " foi recusado e fica como esta: comecando um jogo novo");
        startFromLoaded();
        return LoadOutcome::newGame;
    }
    startFromLoaded(offered);
    if (result.outcome == LoadOutcome::damaged) {
        // What was read of a damaged autosave must not replace a good save
        // unseen: s keeps the save as it is now in its .bak first.
        keepBeforeFirstSave(saveFileName);
        std::printf("\nVilarota: the first s keeps %s as it is now in %s.bak\n", saveFileName, saveFileName);
    }
    return result.outcome;
}

// The save, or with --continue the unsaved game offered; says in one line
// when an unsaved game is waiting.
LoadOutcome loadStartingGame() {
    sayAutosavesPassedOver();
    if (commandLine.continueAutosave) return loadOfferedAutosave();
    announceUnsavedGame();
    return loadTheSave();
}

// The menu's "Continuar o jogo nao salvo": this session's own play goes to an
// autosave of its own first (never the offered one), then the offered game
// is loaded as if the game had started from it. The loop's clock and the
// sound go on. When this session's play can't be kept, nothing is loaded.
void continueUnsavedGame() {
    std::string why;
    if (autosaveIfChanged(&why) == AutosaveOutcome::failed) {
        showMessage("O jogo desta sessao nao pode ser guardado (" + why + "): o jogo nao salvo nao foi carregado");
        return;
    }
    restartAsNewGame();
    loadOfferedAutosave();
}

// The menu's Sair: the unsaved play is kept first; when it can't be, the
// player is told why and chooses (screen_keys.h), and the game goes on.
void quitGame() {
    std::string why;
    if (autosaveIfChanged(&why) == AutosaveOutcome::failed) {
        showQuitProblem(why);
        return;
    }
    quitWindowLoop(0);
}

// "Sair sem salvar": the recording ends as usual; the play is not kept.
void quitWithoutSaving() {
    setEndAction(finishRecording);
    quitWindowLoop(0);
}

// The menu's "Mostrar a pasta do jogo": the file manager shows the play
// folder, which the message line names either way.
void showPlayFolder() {
    const std::string folder = playFolderInFull();
    std::string why;
    if (openInFileManager(folder, why)) {
        showMessage("Pasta do jogo: " + folder);
        return;
    }
    std::fprintf(stderr, "Vilarota: could not open the game's folder %s: %s\n", folder.c_str(), why.c_str());
    showMessage("Nao foi possivel abrir a pasta do jogo " + folder);
}

// A recording holds no files beyond its start: it cannot load an autosave.
bool unsavedGameOffered() { return commandLine.mode != RunMode::record && unsavedGameWaiting(); }

// ---------------------------------------------------------------- the page's files

bool playEnded = false;  // a file picked after the play's end is not heard

// The menu's "Exportar jogo": the save as it is on disk, offered as a download.
void exportSave() {
    SaveExport out = saveForExport();
    if (out.ok && !offerDownload(saveFileName, out.bytes)) {
        out.ok = false;
        out.console = "Vilarota: the page could not offer the save as a download";
        out.screen = "Nao foi possivel exportar o jogo salvo";
    }
    std::fprintf(out.ok ? stdout : stderr, "\n%s\n", out.console.c_str());
    showMessage(out.screen);
}

// Where the picked file waits to be checked: in the page's memory, outside
// the play folder that goes to the browser's storage.
const char* const pickedFile = "/tmp/vilarota-importado.pxo";

// The picked file, once the loader accepts it, is the save, and the game
// goes on from it as a game starts from its save; the menu closes.
void importPicked(const char* path, const char* name) {
    if (playEnded) return;
    const SaveImport r = importSaveFrom(path, name);
    std::remove(path);
    std::fprintf(r.outcome == ImportOutcome::imported ? stdout : stderr, "\n%s\n", r.console.c_str());
    if (r.outcome == ImportOutcome::imported) {
        restartAsNewGame();
        loadTheSave();
    }
    showMessage(r.screen);
}

// The menu's "Importar jogo": the page's file picker.
void importSave() { pickFile(pickedFile, importPicked); }

// The page hidden or left: the play is kept as the window's close keeps it
// (the copy to the browser's storage follows at once), and the game goes on
// if the page comes back.
void keepPlayAsThePageCloses() { autosaveIfChanged(); }

// After the play's loop: the page's closing and a file picked later no
// longer reach the game; the end action runs and the process ends.
void endPlay(int status) {
    onPageMayClose(nullptr);
    playEnded = true;
    endGameNow(status);
}

MenuActions playMenuActions() {
    const bool page = pageFilesOffered();
    const bool recording = commandLine.mode == RunMode::record;
    return {saveGame, continueUnsavedGame, quitGame, quitWithoutSaving, unsavedGameOffered,
            page ? nullptr : showPlayFolder,  // a page has no file manager
            page ? exportSave : nullptr,
            page && !recording ? importSave : nullptr};  // a recording holds no files beyond its start
}

int play() {
    const bool recording = commandLine.mode == RunMode::record;
    chooseUnsavedGame();
    const std::string& offered = offeredAutosave();
    const std::string startSave = commandLine.continueAutosave && !offered.empty() ? offered : saveFileName;
    std::string why;
    if (recording && !startRecording(commandLine.demoPath.c_str(), startSave.c_str(), why)) {
        std::fprintf(stderr, "Vilarota: could not write the demo %s: %s\n", commandLine.demoPath.c_str(), why.c_str());
        return 2;
    }
    registerPlayCallbacks();
    setElapsedSource(windowElapsedMs);
    setLoopHooks({displayFrame, armGameTimer});
    openSdlAudioLater();
    loadTextures();
    playSound("ArquivosJogo\\mus.wav", true);
    printHelp();
    if (loadStartingGame() == LoadOutcome::refused) return 1;  // the file is left as it is
    showStartHint();
    setMenuActions(playMenuActions());
    recordSceneryReadings(true);
    setUpScenery();
    recordSceneryReadings(false);
    catchEndSignals();
    onSessionEnd(endAtSessionEnd);
    setEndAction(endOfGame);
    onPageMayClose(keepPlayAsThePageCloses);
    gameTimer(0);
    finishOpeningSdlAudio();  // the first frame is up: now the music starts
    // The loop ends on a quit (the window's close, Sair, a signal); the end
    // action then runs, and the process ends at once.
    runWindowLoopThen(endPlay);
}

// Finds the assets and moves into the folder the game plays in (see
// platform/game_folders.h). The demo and save paths of the command line keep
// naming the files they named where the player started the game.
bool enterPlayFolder() {
    GameFolders folders = findGameFoldersHere();
    if (folders.found && !folders.playFolder.empty()) {
        commandLine.demoPath = absoluteFromHere(commandLine.demoPath);
        commandLine.saveOut = absoluteFromHere(commandLine.saveOut);
    }
    if (!enterGameFolders(folders)) {
        std::fprintf(stderr, "Vilarota: %s\n", folders.problem.c_str());
        return false;
    }
    return true;
}

// --record into a name that holds what no demo is written into (a folder, a
// link, a device) or into the save itself is refused before the window
// opens, touching nothing.
bool recordingRefused() {
    if (commandLine.mode != RunMode::record) return false;
    const char* path = commandLine.demoPath.c_str();
    std::string why = demoOutputRefusal(path);
    if (why.empty() && sameFile(path, saveFileName)) why = "it is the save file, which the demo would replace";
    if (why.empty()) return false;
    std::fprintf(stderr, "Vilarota: could not write the demo %s: %s\n", path, why.c_str());
    return true;
}

// One game per play folder: a second one says so and ends before it reads
// or writes a file of the folder. Where no lock can be taken (a read-only
// folder) the game plays on unguarded, saying so.
FolderLock takePlayFolder() {
    std::string why;
    const FolderLock lock = lockPlayFolder(why);
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).u8string();
    if (lock == FolderLock::takenByAnother)
        std::fprintf(stderr, "Vilarota: another game is already playing in %s; this one ends without touching any file\n",
                     folder.c_str());
    if (lock == FolderLock::unavailable)
        std::fprintf(stderr, "Vilarota: %s in %s; playing on, but a second game started here would not be stopped\n",
                     why.c_str(), folder.c_str());
    return lock;
}

}  // namespace

int runGame(int argc, char** argv) {
    // A pipe whose reader went away (a recording, or the console piped into
    // a program that ended) fails its writes instead of ending the game.
    // (Windows has no SIGPIPE: a write there just fails.)
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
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
    // Before the window: without its files the game says so and no window flashes up.
    if (!enterPlayFolder()) return 1;
    if (recordingRefused()) return 2;
    const bool plays = commandLine.mode == RunMode::play || commandLine.mode == RunMode::record;
    const FolderLock lock = plays ? takePlayFolder() : FolderLock::held;
    openGameWindow(commandLine.glutArgs);
    if (lock == FolderLock::takenByAnother)
        showNoticeAndExit("Outro Vilarota ja esta aberto nesta pasta: feche-o antes de abrir outro", 1);
    if (commandLine.mode == RunMode::replay || commandLine.mode == RunMode::timedemo) return runReplay();
    return play();
}
