// The keys of the screens over the game: F1 (help), Esc (pause menu), Tab
// (map), F2 (graph) and i (the nearest building) open and close them, and
// while the game stands still every key acts on the menu or the help's
// pages, never on the city. The keyboard handlers ask
// here first; what the menu's items do in the game is given by the window.
#pragma once
#include <string>

#include "shell/key_codes.h"

struct MenuActions {
    void (*save)();                // Salvar
    void (*continueUnsaved)();     // Continuar o jogo nao salvo
    void (*quit)();                // Sair: the game ends as when the window closes
    void (*quitWithoutSaving)();   // "Sair sem salvar", after Sair could not keep the play
    bool (*unsavedAvailable)();    // whether a newer autosave can be continued
};
// Replays and tests keep the default: nothing is saved, loaded or ended.
void setMenuActions(const MenuActions& actions);

// Sair could not keep the unsaved play: shows `why` and the choice of trying
// again (t or Enter), "Sair sem salvar" (s) or going back to the game (Esc).
void showQuitProblem(const std::string& why);

// True when the key was taken by the screens.
bool screenKeyDown(unsigned char key);
bool screenSpecialDown(int key);
