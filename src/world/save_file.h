// The saved game "Jogo_Salvo.pxo": one number per line, written atomically
// (temporary file beside the file a link leads to, then rename) and read back
// forgivingly, with a cap on the records of each kind. The city's history
// (world/history.h) is written and read beside it.
#pragma once
#include <string>

extern const char* const saveFileName;

// The most records of each kind a save may hold: far beyond any city a player
// builds. A file that holds more is refused and left as it is.
constexpr int maxSavedRecords = 1000000;

enum class LoadOutcome {
    newGame,  // no save, or a path that is not a regular file
    loaded,
    damaged,  // loaded what could be read; the first save keeps a copy in `.bak`
    refused,  // beyond the cap or out of memory: the caller ends the game with status 1
};

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::newGame;
    std::string message;  // one console line (no newline), empty when there is nothing to say
    std::string historyMessage;  // the same for the city's history beside the save
    std::string historyScreen;   // that history's line for the message line
};

// Key s: saves and says so in one line; a failure says why in one line.
void saveGame();
// Start-up: loads the save and prints its line if any (the caller places
// the camera behind the car).
LoadOutcome loadGame();

// The bytes a save of the present state writes, made in memory, and a save
// of such bytes made earlier (an autosave), written as saveGameTo writes but
// never through a link: a link at `path` is refused, its target untouched.
std::string saveGameBytes();
// `tail` follows the bytes in the file (an autosave's mark).
bool saveBytesTo(const char* path, const std::string& bytes, const std::string& tail = "");
// How many saves this run has begun to write, to any file: what a reader
// remembered of a file may be stale once this changes.
int savesAttempted();
// Why the last save that failed did (as its line said it), for a caller that
// must show it again.
const std::string& lastSaveFailure();

// What loading a file would give, found by reading it as loading does but
// leaving the game, its city, its history and the generator as they are
// (Importar jogo checks the chosen file with it).
enum class SaveVerdict { whole, notRegular, unreadable, damaged, overCap, outOfMemory };
struct SaveCheck {
    SaveVerdict verdict = SaveVerdict::whole;
    std::string why;  // the loader's words after the file's name ("is damaged (...)"), empty when whole
};
SaveCheck checkSaveFile(const char* path);

// Puts a copy of the file at `from` in the save's place as a save is written
// (a temporary file beside it, flushed, renamed over it), the save there
// first kept as ".bak" over an older one. False with the save's failure line
// (console and screen) when it can't; the save is then as it was.
bool replaceSaveWith(const char* from);

// Loads a save already open for reading at its start (a demo's starting save,
// held in memory), named `name` in the messages; no history goes with it.
// An `fd` of -1 starts a new game the same way.
LoadResult loadGameFromOpenFile(int fd, const char* name);

// The file at `path` (the save, when the game came from a damaged autosave)
// is copied to `.bak` before the first save replaces it.
void keepBeforeFirstSave(const char* path);

// Says what loading `path` gave, if anything: its line on the console and a
// line on the screen.
void reportLoad(const char* path, const LoadResult& r);

// Same, on a named file and without the console lines of success and of
// loading (tests, tools and fuzzers). Failures to save still print their line.
// A save that succeeds also writes the history beside it; a load that is not
// refused reads the history beside it, and a new game starts without one (a
// history found beside no save is refused, and the first save moves it to
// ".bak").
bool saveGameTo(const char* path);
LoadResult loadGameFrom(const char* path);
