// The safety net for unsaved work. A game the player played that ends without
// a save of its last state goes to an autosave beside the save. Each autosave
// ends with a line that gives it a number above every autosave before it and
// the fingerprint of the save it grew from; the start-up offers the highest
// numbered one, and only while it grew from the save that is there now.
#pragma once
#include <string>

extern const char* const autosaveFileName;  // the first of the autosaves
constexpr int autosaveSlots = 5;

// The name of autosave `slot`, 1 to autosaveSlots.
std::string autosavePath(int slot);

// What an autosave's last line says of it. An autosave without that line
// (written by an older version of the game) has number 0 and an unknown
// origin.
struct AutosaveMark {
    long long sequence = 0;
    std::string origin;  // the save's fingerprint, "-" when there was none, "" unknown
};
// False when `path` is not a regular file.
bool readAutosaveMark(const std::string& path, AutosaveMark& mark);
// The line an autosave ends with.
std::string autosaveMarkLine(long long sequence, const std::string& origin);
// The save file's fingerprint now: the digest of its bytes, "-" when there is
// no save, "?" when something that can't be read stands in its place.
std::string saveFingerprint();

// The bytes a save of the present state writes.
std::string currentStateBytes();

// Start-up, once: looks at the autosaves and chooses the unsaved game to
// offer, the newest by number if it grew from the save there now. The start
// line, the menu's item and --continue all take this one.
void chooseUnsavedGame();
const std::string& offeredAutosave();
// Why the newest autosave is not offered (it grew from another save), or "".
const std::string& passedOverNewest();
// One line on the console and on the screen when a game is offered; one on
// the console when the newest autosave is passed over.
void announceUnsavedGame();

// Remembers the state just after start-up (or a load), to tell later whether
// anything changed; `loadedAutosave` names the autosave it came from, if any,
// which this session then keeps up to date. Forgets the player's actions.
void noteStartState(const std::string& loadedAutosave = "");
// A key of the game (not a screen's, not s) reached it: the session played.
void notePlayed();
// True while the offered game is not the one this session runs.
bool unsavedGameWaiting();
// The offered game was loaded (or refused): it is no longer offered.
void forgetOfferedGame();

enum class AutosaveOutcome { nothingToKeep, written, failed };
// Writes an autosave when the state differs from the start, from the save
// file and from the last autosave written, and the session played (or
// continued an autosave); says so in one line. On failure `why` says why.
AutosaveOutcome autosaveIfChanged(std::string* why = nullptr);
// Why the last autosave attempt failed, or "" when it did not.
const std::string& lastAutosaveFailure();
// One line on the console and on the screen for each autosave name held by
// something that is not a regular file (a link, a pipe): autosaves pass it over.
void sayAutosavesPassedOver();
