// The saved game "Jogo_Salvo.pxo": one number per line, written atomically
// (temporary file, then rename) and read back forgivingly.
#pragma once

extern const char* const saveFileName;

void saveGame();
void loadGame();

// Same, on a named file (tests and tools).
bool saveGameTo(const char* path);
void loadGameFrom(const char* path);
