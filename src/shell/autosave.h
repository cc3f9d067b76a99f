// The safety net for unsaved work: when the game ends by closing the window
// or by SIGINT or SIGTERM with changes since the last save, the state goes to
// "Jogo_Salvo.autosave.pxo"; the save file itself changes only on s.
#pragma once
#include <string>

extern const char* const autosaveFileName;

// The bytes a save of the present state writes.
std::string currentStateBytes();

// Remembers the state just after start-up, to tell later whether anything changed.
void noteStartState();
// Writes the autosave if the state differs from both the start and the save
// file, and says so in one line.
void autosaveIfChanged();
// True (with one line saying so) when an autosave newer than the save exists.
bool announceNewerAutosave();
