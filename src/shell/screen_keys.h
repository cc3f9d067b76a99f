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
    void (*openFolder)();          // Mostrar a pasta do jogo: the file manager opens the play folder
    void (*exportSave)();          // Exportar jogo: the page downloads the save
    void (*importSave)();          // Importar jogo: the page's file picker, for a file to become the save
};
// An item whose action is nullptr is not in the menu (the folder in a page,
// the export and the import on the desktop, the import while recording).
// Replays and tests keep the default: nothing is saved, loaded, opened or
// ended, the folder is in the menu and the export and import are not.
void setMenuActions(const MenuActions& actions);
// Back to the default; a replay starts with it, so it never opens anything.
void clearMenuActions();

// Sair could not keep the unsaved play: shows `why` and the choice of trying
// again (t or Enter), "Sair sem salvar" (s) or going back to the game (Esc).
void showQuitProblem(const std::string& why);

// True when the key was taken by the screens.
bool screenKeyDown(unsigned char key);
bool screenSpecialDown(int key);
