// The safety net for unsaved work: when the game ends by closing the window,
// the menu's Sair or SIGINT, SIGTERM or SIGHUP with changes since the last save, the
// state goes to an autosave beside the save; the save itself changes only on
// s. An autosave newer than the save that this session did not load is never
// replaced: the session writes its own beside it ("Jogo_Salvo.autosave.pxo",
// then ".autosave.2.pxo" up to ".5"), and the oldest goes only beyond five.
#pragma once
#include <string>

extern const char* const autosaveFileName;  // the first of the autosaves
constexpr int autosaveSlots = 5;

// The name of autosave `slot`, 1 to autosaveSlots.
std::string autosavePath(int slot);
// The newest autosave that is a regular file, or "" when there is none.
std::string newestAutosave();
// The newest autosave if it is newer than the save, or "".
std::string newerAutosave();

// The bytes a save of the present state writes.
std::string currentStateBytes();

// Remembers the state just after start-up (or a load), to tell later whether
// anything changed; `loadedAutosave` names the autosave it came from, if any,
// which this session may then replace.
void noteStartState(const std::string& loadedAutosave = "");
// True when an autosave newer than the save waits that this session has not
// loaded.
bool unsavedGameWaiting();
// Writes an autosave if the state differs from both the start and the save
// file, and says so in one line. `stateBytes`, when given, are
// currentStateBytes() made already (the end makes them once for everything).
void autosaveIfChanged();
void autosaveIfChanged(const std::string& stateBytes);
// True (with one line on the console and on the screen naming it) when an
// autosave newer than the save exists.
bool announceNewerAutosave();
// One line on the console and on the screen for each autosave name held by
// something that is not a regular file (a link, a pipe): autosaves pass it over.
void sayAutosavesPassedOver();
